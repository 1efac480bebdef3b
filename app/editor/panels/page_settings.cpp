/*
 * Draws the settings in one pass per frame: page_settings_ui calls the row functions from top to
 * bottom, and each row edits the ComicPage directly. Most rows call section.record() once they
 * have changed something, while the colour rows are handed section.changed instead. What reaches
 * beyond the page, such as fitting the canvas or opening a library, is only left as a flag on the
 * section. The gradient end, texture and safe margin are optional on the page: while unset they
 * show a default, and drawing alone does not store it.
 */
#include "editor/panels/page_settings.h"

#include <imgui.h>

#include <cmath>

#include "editor/look/interface_fonts.h"
#include "editor/panels/inspector/choice_lists.h"
#include "editor/panels/inspector/color_fields.h"
#include "editor/panels/inspector/enum_names.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"

namespace vantrelo {

namespace {

namespace labels = inspector_labels;

constexpr float kNameFieldWidth = 140.0f;
// Where the slider stands while the page has no safeAreaInset of its own.
constexpr double kShownSafeMargin = 18;
constexpr std::string_view kPaperSwatches[] = {"#FFFDF9", "#FFFFFF", "#FF9F1C", "#2B9348", "#1F2328"};
constexpr std::string_view kPageEndSwatches[] = {"#ED302D", "#EDF2F7", "#155BD0", "#101216"};
// Also the first of kPageEndSwatches, so a gradient just switched on starts at one of the offered
// colours.
constexpr std::string_view kGradientStartEnd = "#ED302D";
// The list's order, which is not the enumeration's.
constexpr PageTexture kTextureChoices[] = {PageTexture::None, PageTexture::Halftone, PageTexture::Newsprint,
                                           PageTexture::Grunge, PageTexture::RadialSwirl};

// ImGui adds its own item spacing around this empty item, so the visible gap is larger than the
// height given.
void space(float height) {
    ImGui::Dummy(ImVec2(0.0f, height));
}

void gradient_rows(InspectorSection& section, ComicPage& page) {
    // The page has no separate on/off flag: having an end colour is what makes the background a
    // gradient.
    bool gradient = page.backgroundGradientEndHex.has_value();
    if (fields::probed(ImGui::Checkbox(section.id(labels::kPageGradient).c_str(), &gradient), "page",
                       "gradient")) {
        // Always the same start colour: an earlier end colour is not remembered.
        if (gradient)
            page.backgroundGradientEndHex = std::string(kGradientStartEnd);
        else
            page.backgroundGradientEndHex.reset();
        section.record();
    }
    // Tests the flag after the click, so the colour row appears or goes in the same frame as the
    // tick. The second test guards the dereference.
    if (gradient && page.backgroundGradientEndHex)
        color_field_row(section.chinese, labels::kPageEnd, *page.backgroundGradientEndHex, section.changed,
                        kPageEndSwatches);
}

void texture_combo(InspectorSection& section, ComicPage& page) {
    const PageTexture current = page.texture.value_or(PageTexture::None);
    // BeginCombo returns true only while the list is open, and EndCombo may be called only then,
    // hence the early return. The preview goes in as a bare pointer, so display_name has to return
    // null-terminated text.
    if (!fields::probed(ImGui::BeginCombo(section.id(labels::kTexture).c_str(), display_name(current).data()),
                        "page", "texture"))
        return;
    page_texture_choices_ui(section, page);
    ImGui::EndCombo();
}

void tips(const InspectorSection& section) {
    space(10);
    fields::strong_text(section.text(labels::kTipsHeading));
    for (const LabelPair* tip : {&labels::kTipTail, &labels::kTipInline, &labels::kTipDrop}) {
        const std::string_view text = section.text(*tip);
        // Passing the end pointer means the text needs no terminating null.
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    }
}

}  // namespace

bool page_matches_preset(const ComicPage& page, const PaperSizePreset& preset) {
    // A page of 595.28 by 841.89 matches A4, being 0.28 and 0.11 off, while 596 by 842 is exactly
    // 1 off and does not. The presets lie far enough apart that a page matches at most one.
    return std::abs(page.width - preset.width) < 1 && std::abs(page.height - preset.height) < 1;
}

void page_name_row(InspectorSection& section, ComicPage& page) {
    // Has to come before the label: it lowers the text to line up with the framed field that
    // follows on the same line.
    ImGui::AlignTextToFramePadding();
    const std::string_view label = section.text(labels::kPageName);
    ImGui::TextUnformatted(label.data(), label.data() + label.size());
    ImGui::SameLine();
    if (fields::probed(fields::input_text("##page_name", page.name, kNameFieldWidth), "page", "name"))
        section.record();
}

void paper_size_presets_row(InspectorSection& section, ComicPage& page) {
    fields::WrapRow row;
    for (const PaperSizePreset& preset : kPaperSizePresets) {
        // Used as a C string, which holds because the preset names are string literals.
        const char* name = preset.name.data();
        row.next(fields::WrapRow::button_width(name));
        // A click stores the size even when the page has it already, and asks for a fit.
        if (fields::probed(fields::chip(name, page_matches_preset(page, preset)), "preset", preset.name)) {
            // The loop is still drawing, so chips after the clicked one already compare with the
            // new size, and those before it do so from the next frame.
            page.width = preset.width;
            page.height = preset.height;
            // The pointer may be null; the new size is then stored without asking for a fit.
            if (section.fit_requested) *section.fit_requested = true;
            section.record();
        }
    }
}

void page_texture_choices_ui(InspectorSection& section, ComicPage& page) {
    const PageTexture current = page.texture.value_or(PageTexture::None);
    if (auto texture = choice_list<PageTexture>(kTextureChoices, current, "texture")) {
        page.texture = *texture;  // Solid Paper too is stored, as none
        section.record();
    }
}

void page_settings_ui(InspectorSection& section, ComicPage& page) {
    fields::text_at_size(section.fonts, kBodyFontSize, section.accent, section.text(labels::kPageSettings));

    space(6);
    page_name_row(section, page);

    space(6);
    fields::strong_text(section.text(labels::kPaperPresets));
    paper_size_presets_row(section, page);

    space(6);
    color_field_row(section.chinese, labels::kPaper, page.backgroundHex, section.changed, kPaperSwatches);
    gradient_rows(section, page);
    texture_combo(section, page);
    const auto margin = fields::slider_double(section.id(labels::kSafeMargin).c_str(),
                                              page.safeAreaInset.value_or(kShownSafeMargin), 0, 64);
    fields::probe_as("page", "safe margin");
    if (margin) {
        // From here on the page has its own margin, and even a stored 0 is shown as 0, not as the
        // default 18.
        page.safeAreaInset = *margin;
        section.record();
    }

    space(6);
    ImGui::Separator();
    space(6);
    if (fields::probed(ImGui::Button(section.id(labels::kOpenAssets).c_str()), "page", "open assets"))
        section.requests.open_assets = true;
    if (fields::probed(ImGui::Button(section.id(labels::kOpenTemplates).c_str()), "page", "open templates"))
        section.requests.open_templates = true;

    tips(section);
}

}  // namespace vantrelo
