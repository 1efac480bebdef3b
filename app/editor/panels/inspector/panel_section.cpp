// The panel's outline (rectangle or one of three freeform shapes), corner
// editing on the canvas and the fill pattern.
#include <imgui.h>

#include <array>
#include <vector>

#include "editor/panels/inspector/choice_lists.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"

namespace vantrelo {

namespace {

namespace labels = inspector_labels;

// Corner fractions: top-left, top-right, bottom-right, bottom-left; none is the plain rectangle.
struct OutlineChoice {
    // A reference, not a copy, so the label it names has to outlive the table.
    const LabelPair& label;
    std::optional<std::array<CanvasPoint, 4>> corners;
};
// The corners are fractions of the panel with x growing to the right and y downwards. The second
// entry moves just the bottom-right corner, from (1, 1) to (0.9, 1), so on a panel 200 wide that
// corner sits 20 in from the right edge.
const std::array<OutlineChoice, 4> kOutlines = {{
    {labels::kRect, std::nullopt},
    {labels::kSkewRight, std::array<CanvasPoint, 4>{{{0, 0}, {1, 0}, {0.9, 1}, {0, 1}}}},
    {labels::kSkewLeft, std::array<CanvasPoint, 4>{{{0.1, 0}, {1, 0}, {1, 1}, {0, 1}}}},
    {labels::kWedge, std::array<CanvasPoint, 4>{{{0, 0.04}, {1, 0}, {0.88, 1}, {0.04, 0.94}}}},
}};
// The candidates handed to `choice_combo`. None is among them, so a pattern can be taken off
// again.
constexpr std::array kPatterns = {FillPattern::None, FillPattern::Halftone, FillPattern::Speedlines,
                                  FillPattern::Crosshatch, FillPattern::Paper};

// A click replaces whatever points the element had. The row is given each button's width before
// the button is drawn, because the choice between staying on the line and wrapping has to come
// first.
void outline_buttons(InspectorSection& section, ComicElement& element) {
    fields::WrapRow row;
    for (const OutlineChoice& choice : kOutlines) {
        const std::string id = section.id(choice.label);
        row.next(fields::WrapRow::button_width(id.c_str()));
        const bool clicked = ImGui::Button(id.c_str());
        // Probed ahead of the `continue`, so the button is reported on frames without a click too.
        fields::probe_as("outline", choice.label.english);
        if (!clicked) continue;
        if (choice.corners)
            element.freeformPoints = std::vector<CanvasPoint>(choice.corners->begin(), choice.corners->end());
        else
            element.freeformPoints.reset();
        // Recorded on each click, even when the outline chosen equals the present one.
        section.record();
    }
}

// An unset pattern is shown as None without being stored; the field is written only when the combo
// returns a choice.
void pattern_combo(InspectorSection& section, ComicElement& element) {
    const FillPattern current = element.fillPattern.value_or(FillPattern::None);
    if (auto pattern = choice_combo<FillPattern>(section.id(labels::kPattern), current, kPatterns,
                                                 "inspector", "pattern")) {
        element.fillPattern = *pattern;
        section.record();
    }
}

}  // namespace

void panel_section_ui(InspectorSection& section, ComicElement& element) {
    section_heading(section, labels::kPanelHeading);
    outline_buttons(section, element);
    // Corner editing is a canvas mode, not a document change: nothing to record.
    if (section.corner_edit) {
        // The checkbox writes straight through the pointer into a flag kept outside the section.
        // The pointer is null by default, and the checkbox is then left out.
        ImGui::Checkbox(section.id(labels::kEditCorners).c_str(), section.corner_edit);
        fields::probe_as("inspector", "edit corners");
    }
    pattern_combo(section, element);
}

}  // namespace vantrelo
