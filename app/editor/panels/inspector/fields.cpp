/*
 * Wraps Dear ImGui calls into widgets whose results a caller can store directly. Number widgets
 * edit a local copy and hand it back only when it changed and is finite; string fields grow and
 * write the caller's own string; the filtered field works on a scratch buffer and leaves storing
 * to the caller's filter. Drawing helpers push fonts and colours around one item and pop them
 * again, so nothing leaks into the next widget. Layout helpers such as WrapRow and probe_as refer
 * to the item drawn last, so their place in the call order matters.
 */
#include "editor/panels/inspector/fields.h"

#include <fmt/core.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <numbers>

#include "editor/layout_probe.h"
#include "editor/look/interface_fonts.h"
#include "platform/runner.h"

namespace vantrelo::fields {

namespace {

// Scales the colour channels and keeps alpha, so a factor below 1 darkens without making the fill
// more see-through: 0.5 at 0.92 becomes 0.46.
ImVec4 shade(const ImVec4& c, float factor) {
    return ImVec4(c.x * factor, c.y * factor, c.z * factor, c.w);
}

// The baked face of exactly `size` points, or null.
ImFont* baked_font(const InterfaceFonts& fonts, float size) {
    // Sizes are compared exactly, so only the named constants find a baked face; a computed size
    // that is slightly off gets null.
    if (size == kSmallFontSize) return fonts.small;
    if (size == kBodyFontSize) return fonts.body;
    if (size == kLargeFontSize) return fonts.large;
    return nullptr;
}

ImFont* body_font(const InterfaceFonts& fonts) {
    return fonts.body ? fonts.body : ImGui::GetFont();
}

bool escape_pressed() {
    // Key repeat is off, so holding Escape down counts as one press.
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
}

// Grows the string under the toolkit's text field as the user types.
int resize_string(ImGuiInputTextCallbackData* data) {
    // BufTextLen leaves out the terminator, which std::string keeps by itself. Resizing can move
    // the storage, so Buf must be pointed at the new address or the toolkit would go on writing
    // into freed memory.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(std::size_t(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

// One text field over a string: the toolkit's Escape would write back the text
// from before the edit, but every keystroke was already stored, so Escape only
// leaves the field.
template <typename Draw>
bool string_field(const char* label, std::string& text, Draw&& draw) {
    // Asked before drawing, because the field gives up its active state while it handles Escape.
    // The id must be computed in the same id scope in which `draw` creates the field.
    const bool was_active = ImGui::GetActiveID() == ImGui::GetID(label);
    const bool escape = was_active && escape_pressed();
    std::string before;
    if (escape) before = text;
    if (text.capacity() < 16) text.reserve(16);
    // The size passed on counts the terminator, which capacity() does not: a capacity of 16 is
    // offered as 17 bytes.
    const bool changed = draw(text.data(), text.capacity() + 1);
    // By now the toolkit may have written the old text into the string and reported that as a
    // change. The copy taken before drawing goes back, and false keeps the caller from recording
    // an edit.
    if (escape) {
        text = std::move(before);
        return false;
    }
    return changed;
}

// Carries the filter into the toolkit's callback and its verdict back out. It borrows `call`,
// which has to outlive the InputText call.
struct FilterState {
    const detail::FilterCall* call;
    bool accepted = false;
};

int filter_edit(ImGuiInputTextCallbackData* data) {
    auto* state = static_cast<FilterState*>(data->UserData);
    if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
    const detail::FilterCall& call = *state->call;
    if (call.call(call.filter, std::string_view(data->Buf, std::size_t(data->BufTextLen)))) {
        state->accepted = true;
        return 0;
    }
    // The cursor is read first because deleting and inserting move it. If a refused eighth
    // character left it at 8 and `shown` has 7 characters, it is clamped to 7; the selection
    // collapses there too.
    const int cursor = data->CursorPos;
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, call.shown->data(), call.shown->data() + call.shown->size());
    data->CursorPos = std::min(cursor, data->BufTextLen);
    data->SelectionStart = data->SelectionEnd = data->CursorPos;
    return 0;
}

}  // namespace

ImVec4 to_vec4(RgbaColor c) {
    return ImVec4(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f);
}

RgbaColor opaque(RgbaColor color) {
    color.a = 255;
    return color;
}

std::string label_id(bool chinese, const LabelPair& label) {
    // The toolkit hashes an id from "###" onwards, so "锁定###Lock" and "Lock###Lock" are the same
    // widget. Two labels with equal English text therefore clash within one id scope.
    return fmt::format("{}###{}", tr(chinese, label), label.english);
}

void text_at_size(const InterfaceFonts& fonts, float size, const ImVec4& color, std::string_view text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (ImFont* font = baked_font(fonts, size)) {
        ImGui::PushFont(font);
        ImGui::PushStyleColor(ImGuiCol_Text, color);
        ImGui::TextUnformatted(begin, end);
        ImGui::PopStyleColor();
        ImGui::PopFont();
        return;
    }
    // No baked face has this size, so the body face is scaled through the draw list. That does not
    // move the layout cursor, hence the Dummy of the measured extent, which reserves the space.
    ImFont* font = body_font(fonts);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddText(font, size, pos, ImGui::GetColorU32(color), begin, end);
    ImGui::Dummy(extent);
}

void strong_text(std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void wrapped_text_at_size(const InterfaceFonts& fonts, float size, const ImVec4& color,
                          std::string_view text) {
    ImFont* font = baked_font(fonts, size);
    if (font) ImGui::PushFont(font);
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    // A wrap position of 0 means the right end of the content region, so the text follows the
    // panel's width.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    if (font) ImGui::PopFont();
}

bool filled_button(const char* label, const ImVec4& fill, const ImVec4& text, ImVec2 size) {
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, shade(fill, 0.92f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, shade(fill, 0.84f));
    ImGui::PushStyleColor(ImGuiCol_Text, text);
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleColor(4);
    return clicked;
}

void spinner(platform::Frame& frame, float radius, const ImVec4& color) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // The arc's radius is reduced by half the stroke so the outer edge stays within the reserved
    // square. Radius 8 gives a thickness of 2 and an arc radius of 7, whose stroke reaches out to
    // 8.
    const float thickness = std::max(2.0f, radius * 0.25f);
    const ImVec2 centre(pos.x + radius, pos.y + radius);
    // The angle comes from the clock at 6 radians a second, about one turn a second, so the speed
    // does not depend on the frame rate.
    const float start = float(ImGui::GetTime()) * 6.0f;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PathArcTo(centre, radius - thickness * 0.5f, start, start + std::numbers::pi_v<float> * 1.5f, 24);
    draw->PathStroke(ImGui::GetColorU32(color), 0, thickness);
    ImGui::Dummy(ImVec2(radius * 2, radius * 2));
    frame.request_repaint_after(std::chrono::milliseconds(33));
}

void WrapRow::next(float item_width) {
    // The first item has no neighbour to join, so this call only fixes the right edge for the row.
    // Use a fresh WrapRow for each group of items.
    if (!started_) {
        right_ = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
        started_ = true;
        return;
    }
    // The candidate position follows the item drawn last. If that ended at 200 with spacing 8 and
    // the edge is 300, a width of 92 stays on the line and 93 wraps.
    const float x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
    if (x + item_width <= right_) ImGui::SameLine();
}

float WrapRow::button_width(const char* label) {
    return ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

bool chip(const char* label, bool selected) {
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    const bool clicked = ImGui::Selectable(label, selected, ImGuiSelectableFlags_None,
                                           ImVec2(WrapRow::button_width(label), 0));
    ImGui::PopStyleVar();
    return clicked;
}

bool text_selectable(std::string_view text, bool selected) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const float height = ImGui::GetTextLineHeight();
    // The id is the same for every entry, so a list must push its own id around each call. The
    // text is painted separately at the position saved before the Selectable moved the cursor.
    const bool clicked = ImGui::Selectable("##entry", selected, ImGuiSelectableFlags_None, ImVec2(0, height));
    ImGui::GetWindowDrawList()->AddText(pos, ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                                        text.data() + text.size());
    return clicked;
}

void combo_text_preview(std::string_view text) {
    if (!ImGui::BeginComboPreview()) return;
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::EndComboPreview();
}

void probe_as(std::string_view group, std::string_view name) {
    std::string full(group);
    full += '.';
    bool gap = false;
    for (char c : name) {
        // std::isalnum is undefined for negative values, which plain char can hold. Bytes from
        // 0x80 up count as separators, so a name of only Chinese characters adds nothing after the
        // dot.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) && u < 0x80) {
            // A run of separators becomes one underscore, written only once another letter or
            // digit follows. Group "shape" with "3D Headline" gives "shape.3d_headline"; leading
            // and trailing separators vanish.
            if (gap && full.back() != '.') full += '_';
            full += char(std::tolower(u));
            gap = false;
        } else {
            gap = true;
        }
    }
    probe_item(full.c_str());
}

std::string display_format(double min, double max, std::string_view suffix) {
    // A span of 0.5 gets three decimals, 0 to 1 gets two, and 0 to 100 gets one. Equal limits,
    // meaning unbounded for a drag, also get one.
    const double span = max - min;
    int decimals = 1;
    if (span > 0 && span < 1)
        decimals = 3;
    else if (span > 0 && span < 10)
        decimals = 2;
    std::string format = fmt::format("%.{}f", decimals);
    for (char c : suffix) {
        // The result is a printf format, so a percent sign in the suffix is doubled to be shown as
        // itself.
        if (c == '%') format += '%';
        format += c;
    }
    return format;
}

std::optional<double> slider_double(const char* label, double shown, double min, double max) {
    double value = shown;
    const std::string format = display_format(min, max);
    if (!ImGui::SliderScalar(label, ImGuiDataType_Double, &value, &min, &max, format.c_str(),
                             ImGuiSliderFlags_AlwaysClamp))
        return std::nullopt;
    // Clamping relies on comparisons, which are false for NaN, so that value needs its own refusal
    // before it can reach the document.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> drag_double(const char* label, double shown, double speed, double min, double max,
                                  std::string_view suffix) {
    double value = shown;
    const std::string format = display_format(min, max, suffix);
    if (!ImGui::DragScalar(label, ImGuiDataType_Double, &value, float(speed), &min, &max, format.c_str(),
                           ImGuiSliderFlags_AlwaysClamp))
        return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

bool input_text(const char* label, std::string& text, float width) {
    ImGui::SetNextItemWidth(width);
    return string_field(label, text, [&](char* buf, std::size_t size) {
        return ImGui::InputText(label, buf, size, ImGuiInputTextFlags_CallbackResize, resize_string, &text);
    });
}

bool input_text_multiline(const char* label, std::string& text, ImVec2 size) {
    return string_field(label, text, [&](char* buf, std::size_t buf_size) {
        return ImGui::InputTextMultiline(label, buf, buf_size, size, ImGuiInputTextFlags_CallbackResize,
                                         resize_string, &text);
    });
}

namespace detail {

bool filtered_input_text(const char* label, const std::string& shown, float width, FilterCall call) {
    // Room for any edit of a short colour text; a longer stored text gets its own size.
    std::string buffer = shown;
    // The buffer has a fixed size during the call, since no resize callback is set. Seven
    // characters give 64 bytes; forty give 81, twice the text plus the terminator.
    buffer.resize(std::max<std::size_t>(64, shown.size() * 2 + 1), '\0');
    FilterState state{&call};
    ImGui::SetNextItemWidth(width);
    ImGui::InputText(label, buffer.data(), buffer.size(), ImGuiInputTextFlags_CallbackEdit, filter_edit,
                     &state);
    // `shown` is never written here. When this is true the filter has already seen and accepted
    // the text, so storing it is the filter's job.
    return state.accepted;
}

}  // namespace detail

}  // namespace vantrelo::fields
