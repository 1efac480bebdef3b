// The text, its size and face, the lettering's warp and depth, and the ink colour.
#include <imgui.h>

#include <array>
#include <cfloat>
#include <string_view>

#include "editor/panels/inspector/color_fields.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"

namespace vantrelo {

namespace {

namespace labels = inspector_labels;

// These five are what the sliders show while a field is unset. They are not written to the
// element.
constexpr double kShownFontSize = 16;
constexpr double kShownWarp = 0;
constexpr double kShownDepth = 5;
constexpr double kShownShear = 0.14;
constexpr double kShownTilt = 0;
// Offered by the ink row whether or not the element has artwork yet.
constexpr std::string_view kInkSwatches[] = {"#10131D", "#FFFFFF", "#D62828", "#155BD0"};

struct FontChoice {
    const LabelPair& label;
    // The name kept in the document and compared with it; changing one means that elements saved
    // with the old name no longer light their chip.
    std::string_view stored;
};
const std::array<FontChoice, 3> kFontChoices = {{
    {labels::kFontComic, "RedHatText"},
    {labels::kFontAction, "Bangers-Regular"},
    {labels::kFontPoster, "BebasNeue-Regular"},
}};

void font_row(InspectorSection& section, ComicElement& element) {
    fields::WrapRow row;
    for (const FontChoice& choice : kFontChoices) {
        const std::string id = section.id(choice.label);
        row.next(fields::WrapRow::button_width(id.c_str()));
        // No chip is lit when the font is unset or is not one of the three.
        const bool clicked = fields::chip(id.c_str(), element.fontName && *element.fontName == choice.stored);
        fields::probe_as("font", choice.label.english);
        if (clicked) {
            element.fontName = std::string(choice.stored);
            section.record();
        }
    }
}

// Without artwork the row edits a copy showing the default ink; the element
// gets its artwork only when the user picks a colour.
void ink_row(InspectorSection& section, ComicElement& element) {
    // The colour is edited in place, and `color_field_row` gets the section's own change flag, so
    // no `record()` is needed here.
    if (element.artwork) {
        color_field_row(section.chinese, labels::kInk, element.artwork->textHex, section.changed,
                        kInkSwatches);
        return;
    }
    // A separate flag keeps edits to this copy away from the section until there is artwork to
    // hold the colour.
    std::string ink = default_artwork().textHex;
    bool changed = false;
    if (color_field_row(section.chinese, labels::kInk, ink, changed, kInkSwatches)) {
        // The artwork has to be created before the ink goes in, since this assignment sets the
        // whole of it. A caption gets a box with the default values, then the chosen ink.
        element.artwork = kind_artwork(element.kind);
        element.artwork->textHex = std::move(ink);
        section.record();
    }
}

}  // namespace

// Text, size and face are drawn for whatever kind is passed. Lettering adds four sliders, while
// balloons and captions add the ink row.
void text_section_ui(InspectorSection& section, ComicElement& element) {
    section_heading(section, labels::kTextHeading);
    // Three lines of text plus the padding above and below: a line height of 16 and a padding of 3
    // give 48 + 6 = 54.
    const float height = ImGui::GetTextLineHeight() * 3 + ImGui::GetStyle().FramePadding.y * 2;
    // A width of -FLT_MIN makes ImGui stretch the box to the right edge, and "##text" gives it an
    // id without a visible label.
    const bool typed = fields::input_text_multiline("##text", element.text, ImVec2(-FLT_MIN, height));
    fields::probe_as("inspector", "text");
    if (typed) section.record();

    optional_slider(section, labels::kFontSize, element.fontSize, kShownFontSize, 10, 96);
    font_row(section, element);

    if (element.kind == ElementKind::Lettering) {
        optional_slider(section, labels::kArchWarp, element.letteringWarp, kShownWarp, -1, 1);
        optional_slider(section, labels::kDepth, element.letteringDepth, kShownDepth, 0, 24);
        optional_slider(section, labels::kShear, element.letteringShear, kShownShear, -0.5, 0.5);
        optional_slider(section, labels::kCharTilt, element.glyphTiltDegrees, kShownTilt, -30, 30);
    }
    if (element.kind == ElementKind::Balloon || element.kind == ElementKind::Caption)
        ink_row(section, element);
}

}  // namespace vantrelo
