// What the inspector lends its sections for one frame: the language, the
// theme's colours and fonts, the change flag of the recording rule, the
// requests the buttons raise, and the balloons a balloon can chain to.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/look/labels.h"
#include "vantrelo/model.h"

namespace vantrelo {

struct InterfaceFonts;

// The buttons' requests, carried out by the panel after the sections are drawn.
struct InspectorRequests {
    std::optional<Uuid> photo_import;
    std::optional<Uuid> remove;
    std::optional<Uuid> duplicate;
    std::optional<std::pair<Uuid, std::int32_t>> stacking;  // +1 forward, -1 backward
    bool open_templates = false;
    bool open_assets = false;
};

// A balloon the selected balloon can be chained to, with its label.
struct ChainEntry {
    Uuid id;
    std::string label;
};

struct InspectorSection {
    InspectorSection(bool chinese_labels, const InterfaceFonts& interface_fonts, ImVec4 accent_colour,
                     ImVec4 weak_text_colour, ImVec4 danger_colour)
        : chinese(chinese_labels),
          fonts(interface_fonts),
          accent(accent_colour),
          weak_text(weak_text_colour),
          danger(danger_colour) {}

    bool chinese = false;
    const InterfaceFonts& fonts;
    ImVec4 accent;
    ImVec4 weak_text;
    ImVec4 danger;
    // Set by every control that stores a value: the panel then keeps the
    // document from the frame's start as the undo entry and records the change.
    bool changed = false;
    InspectorRequests requests;
    std::vector<ChainEntry> chainable;
    bool* corner_edit = nullptr;
    bool* fit_requested = nullptr;

    void record() { changed = true; }
    std::string_view text(const LabelPair& label) const { return tr(chinese, label); }
    // The label in this frame's language with an id that does not change with it.
    std::string id(const LabelPair& label) const;
};

// Every balloon of the page but the selected one, in page order, labelled by
// the first 18 characters of its text, or "Balloon" when the text is blank.
std::vector<ChainEntry> chainable_balloons(const std::vector<ComicElement>& elements, const Uuid& selected);
std::string chain_label(std::string_view text);

// "Rot 90°": (turns + 1) modulo 4, the remainder taking the sign of turns + 1;
// 1 when not set. Computed in 64 bits, so the largest turn count cannot overflow.
std::int32_t next_quarter_turn(std::optional<std::int32_t> turns);
// The tip of a tail added to a balloon that has `existing` tails.
CanvasPoint new_tail_tip(std::size_t existing);
// The artwork a control gives an element that has none: a box for a caption,
// a headline for lettering, an oval otherwise.
ComicArtwork kind_artwork(ElementKind kind);

// The sections of the element inspector.
void element_inspector_ui(InspectorSection& section, ComicElement& element);
void balloon_section_ui(InspectorSection& section, ComicElement& element);
void caption_section_ui(InspectorSection& section, ComicElement& element);
void text_section_ui(InspectorSection& section, ComicElement& element);
void panel_section_ui(InspectorSection& section, ComicElement& element);
void photo_section_ui(InspectorSection& section, ComicElement& element);

// The Lock checkbox at the right end of the header row.
void inspector_lock_toggle(InspectorSection& section, ComicElement& element);

// A slider over an optional field: shows `shown` while the field is unset and
// stores (and records) only a value the user changed.
void optional_slider(InspectorSection& section, const LabelPair& label, std::optional<double>& field,
                     double shown, double min, double max);

// A section's opening: separator and strong heading.
void section_heading(const InspectorSection& section, const LabelPair& heading);

}  // namespace vantrelo
