// The element inspector's common sections, in their order, and the kind's
// own sections between the colours and the closing row.
#include <imgui.h>

#include <array>
#include <cfloat>
#include <string_view>

#include "editor/look/interface_fonts.h"
#include "editor/panels/inspector/choice_lists.h"
#include "editor/panels/inspector/color_fields.h"
#include "editor/panels/inspector/enum_names.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"
#include "editor/panels/inspector/quick_styles.h"

namespace vantrelo {

namespace {

namespace labels = inspector_labels;

constexpr float kKindNameSize = 15.0f;
// Swatch texts are stored unchanged on a click, so entries in these lists need the "#" and
// upper-case digits that the other colour inputs produce.
constexpr std::string_view kFillSwatches[] = {"#FFFFFF", "#FFE064", "#FF6B57",
                                              "#155BD0", "#E9EEF5", "#1F2328"};
constexpr std::string_view kGradientEndSwatches[] = {"#FF9F1C", "#D62828", "#0347AA", "#A8CAFF"};
constexpr std::string_view kStrokeSwatches[] = {"#1F2328", "#FFFFFF", "#155BD0", "#D62828"};
// The end colour a newly ticked gradient receives; it is also the first entry of
// `kGradientEndSwatches`.
constexpr std::string_view kGradientStartEnd = "#FF9F1C";
// The line styles the list offers; the others show by name but are not offered.
constexpr StrokeStyle kOfferedStrokeStyles[] = {StrokeStyle::Clean, StrokeStyle::Rough, StrokeStyle::Dashed,
                                                StrokeStyle::Dotted, StrokeStyle::DoubleLine};

void header_row(InspectorSection& section, ComicElement& element) {
    fields::text_at_size(section.fonts, kKindNameSize, section.accent, display_name(element.kind));
    inspector_lock_toggle(section, element);
}

// One label and drag value pair of the geometry grid; true when the value changed.
bool geometry_cell(InspectorSection& section, const LabelPair& label, const char* id, double& value,
                   double speed, double min, double max, std::string_view suffix = {}) {
    // Each cell uses up two columns, label then value, so the four-column table holds two pairs
    // per row.
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    const std::string_view text = section.text(label);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::TableNextColumn();
    // A width of `-FLT_MIN` stretches the field to the right edge of its column.
    ImGui::SetNextItemWidth(-FLT_MIN);
    const auto next = fields::drag_double(id, value, speed, min, max, suffix);
    fields::probe_as("inspector", id);
    if (!next) return false;
    value = *next;
    return true;
}

// Seven pairs fill three rows and half of a fourth. Changes are gathered in one flag, so the grid
// records once per frame at most, after the table is closed.
void geometry_grid(InspectorSection& section, ComicElement& element) {
    // The padding is pushed before `BeginTable`, which reads it for the table's layout. The pop
    // sits outside the `if` so that the style stack stays balanced when the table is not drawn,
    // whereas `EndTable` may only follow a successful begin.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(3.0f, 2.0f));
    bool changed = false;
    if (ImGui::BeginTable("##geometry", 4, ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("##label_a", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("##value_a", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("##label_b", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("##value_b", ImGuiTableColumnFlags_WidthStretch);
        // A reference into the element: the cells write straight to its frame, with no copy to
        // store back.
        CanvasRect& frame = element.frame;
        // Equal limits leave a position unbounded.
        changed |= geometry_cell(section, labels::kX, "##x", frame.origin.x, 1.0, 0.0, 0.0);
        // `|=` calls the cell whatever `changed` already holds; a short-circuiting `||` would drop
        // the remaining cells from the table in the frame of an edit.
        changed |= geometry_cell(section, labels::kY, "##y", frame.origin.y, 1.0, 0.0, 0.0);
        changed |= geometry_cell(section, labels::kWidth, "##width", frame.size.width, 1.0, 24.0, 1600.0);
        changed |= geometry_cell(section, labels::kHeight, "##height", frame.size.height, 1.0, 24.0, 2000.0);
        changed |= geometry_cell(section, labels::kRotate, "##rotate", element.rotationDegrees, 0.5, -180.0,
                                 180.0, "°");
        changed |= geometry_cell(section, labels::kRadius, "##radius", element.cornerRadius, 0.5, 0.0, 120.0);
        changed |= geometry_cell(section, labels::kStrokeWidth, "##stroke_width", element.strokeWidth, 0.2,
                                 0.0, 24.0);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    if (changed) section.record();
}

void line_style_row(InspectorSection& section, ComicElement& element) {
    // An element without a style shows as Clean, but the field stays unset until an entry is
    // picked; picking Clean then stores it explicitly.
    const StrokeStyle current = element.strokeStyle.value_or(StrokeStyle::Clean);
    if (auto style = choice_combo<StrokeStyle>(section.id(labels::kLine), current, kOfferedStrokeStyles,
                                               "inspector", "line")) {
        element.strokeStyle = *style;
        section.record();
    }
}

void drop_shadow_toggle(InspectorSection& section, ComicElement& element) {
    // Missing artwork counts as no shadow. The checkbox works on this local copy, so merely
    // showing the row creates no artwork.
    bool on = element.artwork && element.artwork->shadow;
    const bool toggled = ImGui::Checkbox(section.id(labels::kDropShadow).c_str(), &on);
    fields::probe_as("inspector", "drop shadow");
    if (toggled) {
        // The artwork is optional and must exist before its shadow can be written.
        if (!element.artwork) element.artwork = default_artwork();
        element.artwork->shadow = on;
        section.record();
    }
}

void colour_rows(InspectorSection& section, ComicElement& element) {
    section_heading(section, labels::kColors);
    // The colour rows raise `section.changed` themselves, which is why no `record()` follows them
    // here, unlike the checkbox below.
    color_field_row(section.chinese, labels::kFill, element.fillHex, section.changed, kFillSwatches);

    bool gradient = element.artwork && element.artwork->gradientEndHex;
    const bool toggled = ImGui::Checkbox(section.id(labels::kGradientFill).c_str(), &gradient);
    fields::probe_as("inspector", "gradient fill");
    if (toggled) {
        // Artwork first created by this checkbox comes from `kind_artwork`, which is given the
        // element's kind.
        if (!element.artwork) element.artwork = kind_artwork(element.kind);
        // `gradient` already holds the new state. Unticking discards the end colour, so ticking
        // again starts from `kGradientStartEnd` and not from the colour used before.
        if (gradient)
            element.artwork->gradientEndHex = std::string(kGradientStartEnd);
        else
            element.artwork->gradientEndHex.reset();
        section.record();
    }
    // Tested after the toggle, so the end colour's row appears or disappears in the same frame as
    // the click. The two optional checks guard the dereferences in the call.
    if (gradient && element.artwork && element.artwork->gradientEndHex)
        color_field_row(section.chinese, labels::kElementEnd, *element.artwork->gradientEndHex,
                        section.changed, kGradientEndSwatches);

    color_field_row(section.chinese, labels::kStroke, element.strokeHex, section.changed, kStrokeSwatches);
}

// Text editing is shared by balloons, captions and lettering, and photo editing by panels, images
// and stickers. There is no `default`, so a kind added to the enumeration gets no section until it
// has a case here, and compilers that warn about unhandled enumerators can point that out.
void kind_sections(InspectorSection& section, ComicElement& element) {
    switch (element.kind) {
        case ElementKind::Balloon:
            balloon_section_ui(section, element);
            text_section_ui(section, element);
            break;
        case ElementKind::Caption:
            caption_section_ui(section, element);
            text_section_ui(section, element);
            break;
        case ElementKind::Lettering:
            text_section_ui(section, element);
            break;
        case ElementKind::Panel:
            panel_section_ui(section, element);
            photo_section_ui(section, element);
            break;
        case ElementKind::Image:
        case ElementKind::Sticker:
            photo_section_ui(section, element);
            break;
    }
}

// Forward, Backward, Duplicate and Delete only raise requests: the panel
// carries them out once every section has drawn.
void closing_row(InspectorSection& section, const ComicElement& element) {
    ImGui::Separator();
    fields::WrapRow row;
    // The label is kept in a named string because its `c_str()` is used twice, for measuring and
    // for the button. `row.next` gets the width before the button is drawn, since wrapping has to
    // be decided first.
    const std::string forward = section.id(labels::kForward);
    row.next(fields::WrapRow::button_width(forward.c_str()));
    // The request pairs the element's id with a step, +1 for forward and -1 for backward. Both
    // buttons write the same slot, so it holds one stacking request at a time.
    if (ImGui::Button(forward.c_str())) section.requests.stacking = std::pair{element.id, std::int32_t(1)};
    fields::probe_as("inspector", "forward");
    const std::string backward = section.id(labels::kBackward);
    row.next(fields::WrapRow::button_width(backward.c_str()));
    if (ImGui::Button(backward.c_str())) section.requests.stacking = std::pair{element.id, std::int32_t(-1)};
    fields::probe_as("inspector", "backward");
    const std::string duplicate = section.id(labels::kDuplicate);
    row.next(fields::WrapRow::button_width(duplicate.c_str()));
    if (ImGui::Button(duplicate.c_str())) section.requests.duplicate = element.id;
    fields::probe_as("inspector", "duplicate");
    const std::string remove = section.id(labels::kDelete);
    row.next(fields::WrapRow::button_width(remove.c_str()));
    if (fields::filled_button(remove.c_str(), section.danger, ImVec4(1, 1, 1, 1)))
        section.requests.remove = element.id;
    fields::probe_as("inspector", "delete");
}

}  // namespace

// The sections edit the element in place, so a later one sees what an earlier one changed in the
// same frame: ticking the drop shadow can create the artwork that the colour rows then read. The
// element must stay valid until the last row has drawn, which is why the closing row takes it as
// const and hands over only its id.
void element_inspector_ui(InspectorSection& section, ComicElement& element) {
    header_row(section, element);

    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    fields::strong_text(section.text(labels::kQuickStyles));
    quick_styles_ui(section, element);

    section_heading(section, labels::kGeometry);
    geometry_grid(section, element);

    // The slider runs from 0.1, not 0, to 1.0; the opacity is written and recorded only when it
    // returns a value.
    const auto opacity =
        fields::slider_double(section.id(labels::kOpacity).c_str(), element.opacity, 0.1, 1.0);
    fields::probe_as("inspector", "opacity");
    if (opacity) {
        element.opacity = *opacity;
        section.record();
    }
    line_style_row(section, element);
    drop_shadow_toggle(section, element);
    colour_rows(section, element);
    kind_sections(section, element);
    closing_row(section, element);
}

}  // namespace vantrelo
