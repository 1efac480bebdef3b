// The photo of a panel, image or sticker: import and clear, placement in the
// frame, cutout, adjustments and filter.
#include <imgui.h>

#include <array>
#include <cfloat>

#include "editor/panels/inspector/choice_lists.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"

namespace vantrelo {

namespace {

namespace labels = inspector_labels;

// Bounds both axes of the pan row, from -400 to 400.
constexpr double kPanLimit = 400;
// Every filter, in the enumeration's order.
constexpr auto kFilters = [] {
    // The size comes from the last enumerator: Vignette must stay last, and the values must run
    // from 0 without gaps, because the loop casts each index to a filter. A filter added after
    // Vignette would be missing from the combo until this line names it instead.
    std::array<ImageFilter, std::size_t(ImageFilter::Vignette) + 1> filters{};
    for (std::size_t i = 0; i < filters.size(); ++i) filters[i] = ImageFilter(i);
    return filters;
}();

// The import button only raises a request with the element's id. Nothing in the document has
// changed at that point, so there is no `record()` here, unlike in the clear branch below.
void import_row(InspectorSection& section, ComicElement& element) {
    const bool has_photo = element.imageBytes.has_value();
    if (fields::probed(
            ImGui::Button(section.id(has_photo ? labels::kReplacePhoto : labels::kImportPhoto).c_str()),
            "inspector", "import photo"))
        section.requests.photo_import = element.id;
    if (!has_photo) return;
    ImGui::SameLine();
    if (fields::probed(ImGui::Button(section.id(labels::kClearPhoto).c_str()), "inspector", "clear photo")) {
        // Bytes and storage path go together, so the element keeps no path to a photo it has
        // dropped. Zoom, pan, flips, cutout and filter stay set and are still there when another
        // photo is imported.
        element.imageBytes.reset();
        element.imageStoragePath.reset();
        section.record();
    }
}

void content_mode_row(InspectorSection& section, ComicElement& element) {
    // Unset counts as Fill for the highlight and stays unset until a chip is clicked. The mode is
    // read once, so both chips show the state from before this frame's click.
    const ImageContentMode mode = element.imageContentMode.value_or(ImageContentMode::Fill);
    ImGui::AlignTextToFramePadding();
    const std::string_view text = section.text(labels::kFitLabel);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::SameLine();
    if (fields::probed(fields::chip(section.id(labels::kModeFill).c_str(), mode == ImageContentMode::Fill),
                       "inspector", "mode fill")) {
        element.imageContentMode = ImageContentMode::Fill;
        section.record();
    }
    ImGui::SameLine();
    if (fields::probed(fields::chip(section.id(labels::kModeFit).c_str(), mode == ImageContentMode::Fit),
                       "inspector", "mode fit")) {
        element.imageContentMode = ImageContentMode::Fit;
        section.record();
    }
}

void turn_and_flip_row(InspectorSection& section, ComicElement& element) {
    if (fields::probed(ImGui::Button(section.id(labels::kRotate90).c_str()), "inspector", "rotate 90")) {
        // Unset becomes 1, then 2, 3 and back to 0, so four clicks restore the picture's
        // orientation.
        element.imageRotationQuarterTurns = next_quarter_turn(element.imageRotationQuarterTurns);
        section.record();
    }
    ImGui::SameLine();
    if (fields::probed(ImGui::Button(section.id(labels::kFlipH).c_str()), "inspector", "flip h")) {
        // Unset is taken as not flipped, so the first click stores true. The second stores false;
        // it does not return the field to unset.
        element.imageFlipHorizontal = !element.imageFlipHorizontal.value_or(false);
        section.record();
    }
    ImGui::SameLine();
    if (fields::probed(ImGui::Button(section.id(labels::kFlipV).c_str()), "inspector", "flip v")) {
        element.imageFlipVertical = !element.imageFlipVertical.value_or(false);
        section.record();
    }
}

void pan_row(InspectorSection& section, ComicElement& element) {
    ImGui::AlignTextToFramePadding();
    const std::string_view text = section.text(labels::kPan);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::SameLine();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Measured after the label and `SameLine()`, so it halves only what is left of the row. With
    // 208 available and a spacing of 8, each field gets (208 - 8) / 2 = 100.
    const float width = (ImGui::GetContentRegionAvail().x - spacing) * 0.5f;
    ImGui::SetNextItemWidth(width);
    const auto x = fields::drag_double("##pan_x", element.imageOffsetX.value_or(0), 1, -kPanLimit, kPanLimit);
    fields::probe_as("inspector", "pan x");
    if (x) {
        element.imageOffsetX = *x;
        section.record();
    }
    ImGui::SameLine();
    // `SetNextItemWidth` holds for one item only, so the second field needs its own call.
    ImGui::SetNextItemWidth(width);
    const auto y = fields::drag_double("##pan_y", element.imageOffsetY.value_or(0), 1, -kPanLimit, kPanLimit);
    fields::probe_as("inspector", "pan y");
    if (y) {
        element.imageOffsetY = *y;
        section.record();
    }
}

void cutout_rows(InspectorSection& section, ComicElement& element) {
    // The checkbox needs a plain bool to write to, so it works on a copy, and the optional field
    // is touched only on a click.
    bool cutout = element.instantAlphaEnabled.value_or(false);
    if (fields::probed(ImGui::Checkbox(section.id(labels::kInstantAlpha).c_str(), &cutout), "inspector",
                       "instant alpha")) {
        element.instantAlphaEnabled = cutout;
        section.record();
    }
    // Reads the field again rather than the state before the checkbox, so the slider appears or
    // goes in the same frame as the click. Switching the cutout off leaves the stored tolerance
    // alone.
    if (element.instantAlphaEnabled.value_or(false))
        optional_slider(section, labels::kTolerance, element.instantAlphaTolerance, 0.18, 0.02, 0.65);
}

void filter_combo(InspectorSection& section, ComicElement& element) {
    // An unset filter is shown as None and stays unset until the user picks an entry.
    const ImageFilter current = element.imageFilter.value_or(ImageFilter::None);
    // Tall enough for all eighteen entries.
    if (auto filter = choice_combo<ImageFilter>(section.id(labels::kFilter), current, kFilters, "inspector",
                                                "filter", ImGuiComboFlags_HeightLargest)) {
        element.imageFilter = *filter;
        section.record();
    }
}

}  // namespace

void photo_section_ui(InspectorSection& section, ComicElement& element) {
    section_heading(section, labels::kPhotoHeading);
    import_row(section, element);
    // Tested after `import_row`, which may just have cleared the photo; the rows below then vanish
    // in the same frame.
    if (!element.imageBytes) return;

    content_mode_row(section, element);
    turn_and_flip_row(section, element);
    // The numbers are the value shown while the field is unset, then the lowest and highest value:
    // an untouched zoom shows 1 on a range from 0.5 to 3.
    optional_slider(section, labels::kZoom, element.imageScale, 1, 0.5, 3);
    pan_row(section, element);
    cutout_rows(section, element);
    optional_slider(section, labels::kExposure, element.imageExposure, 0, -1.5, 1.5);
    optional_slider(section, labels::kContrast, element.imageContrast, 1, 0.5, 1.5);
    optional_slider(section, labels::kSaturation, element.imageSaturation, 1, 0, 2);
    optional_slider(section, labels::kWarmth, element.imageWarmth, 0, -1, 1);
    filter_combo(section, element);
    // Drawn whatever the filter is, None included. An unset strength shows 1, the top of its
    // range.
    optional_slider(section, labels::kStrength, element.imageFilterIntensity, 1, 0, 1);
}

}  // namespace vantrelo
