// The inspector's small widget kit: what the toolkit lacks or gets subtly
// wrong for an editor that stores doubles and switches language at run time.
// Every section draws through it, so labels, ids, sizes and storing rules
// behave the same everywhere.
#pragma once

#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "editor/look/labels.h"
#include "vantrelo/model.h"

namespace vantrelo {

struct InterfaceFonts;
namespace platform {
class Frame;
}

namespace fields {

ImVec4 to_vec4(RgbaColor color);
RgbaColor opaque(RgbaColor color);

// The label's text in this frame's language with an id that stays the same in
// both languages ("visible###english"), so a widget keeps its state across a switch.
std::string label_id(bool chinese, const LabelPair& label);

// Text at `size` points: the baked interface font of that size when there is
// one, else the body face drawn at that size. Never a format string.
void text_at_size(const InterfaceFonts& fonts, float size, const ImVec4& color, std::string_view text);
// A heading or strong label in the body size and the text colour.
void strong_text(std::string_view text);
// Text that wraps at the panel's edge, at `size` points.
void wrapped_text_at_size(const InterfaceFonts& fonts, float size, const ImVec4& color,
                          std::string_view text);

// A button drawn in `fill` with `text` colour; hovered and pressed shade the fill
// (all three button colours are set, so no theme colour shows through).
bool filled_button(const char* label, const ImVec4& fill, const ImVec4& text, ImVec2 size = ImVec2(0, 0));
// A turning arc at the cursor, `radius` points; asks for the next frame while shown.
void spinner(platform::Frame& frame, float radius, const ImVec4& color);

// Lays items out left to right, moving to a new line when the next item would
// pass the panel's right edge. Call `next` with the item's width before each item.
class WrapRow {
  public:
    void next(float item_width);
    // The width of a button or selectable showing `label` (text after "##" hidden).
    static float button_width(const char* label);

  private:
    bool started_ = false;
    float right_ = 0;
};

// A selectable label as wide as a button with that text, for wrapping rows of
// choices. Returns whether it was clicked.
bool chip(const char* label, bool selected);

// A selectable entry showing user text exactly as written ("##" and "%" included).
bool text_selectable(std::string_view text, bool selected);
// Draws user text as a combo's closed text; call right after the combo's block.
void combo_text_preview(std::string_view text);

// Names the last item for the layout dump as "group.name", the name made of
// its lower-case letters and digits ("Rough Ink" gives "rough_ink").
void probe_as(std::string_view group, std::string_view name);

// `result` as it is, after naming the last item with `probe_as`.
inline bool probed(bool result, std::string_view group, std::string_view name) {
    probe_as(group, name);
    return result;
}

// The display format for a value between `min` and `max`: enough decimals that
// the toolkit's rounding to the format never snaps a short range to its ends.
std::string display_format(double min, double max, std::string_view suffix = {});

// A slider over [min, max] showing `shown`. Returns the new value only when
// the user changed it; a value typed with Ctrl+click is clamped, and a
// non-finite one ("nan", "inf") is refused.
std::optional<double> slider_double(const char* label, double shown, double min, double max);
// A drag value at `speed`, clamped to [min, max]; equal limits leave it
// unbounded. Same storing rule as `slider_double`.
std::optional<double> drag_double(const char* label, double shown, double speed, double min, double max,
                                  std::string_view suffix = {});

// Single- and multi-line text fields over a string. Returns whether the user
// changed the text this frame. Escape leaves the field with the text as typed
// (the toolkit would put back the text from before the edit).
bool input_text(const char* label, std::string& text, float width);
bool input_text_multiline(const char* label, std::string& text, ImVec2 size);

// The field's text edited through `filter`, called on every edit with the
// field's whole text: it returns whether to keep the edit; a refused edit puts
// `shown` back into the field at once.
template <typename Filter>
bool filtered_input_text(const char* label, const std::string& shown, float width, Filter&& filter);

namespace detail {
struct FilterCall {
    const std::string* shown;
    bool (*call)(void* filter, std::string_view text);
    void* filter;
};
bool filtered_input_text(const char* label, const std::string& shown, float width, FilterCall call);
}  // namespace detail

template <typename Filter>
bool filtered_input_text(const char* label, const std::string& shown, float width, Filter&& filter) {
    using F = std::remove_reference_t<Filter>;
    detail::FilterCall call{&shown,
                            [](void* f, std::string_view text) { return (*static_cast<F*>(f))(text); },
                            const_cast<void*>(static_cast<const void*>(&filter))};
    return detail::filtered_input_text(label, shown, width, call);
}

}  // namespace fields
}  // namespace vantrelo
