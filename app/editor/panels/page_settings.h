// The inspector's content when nothing is selected: the current page's name,
// paper size, colours, texture and safe margin, the buttons that open the
// asset library and the template chooser, and a few tips.
#pragma once

#include <array>
#include <string_view>

#include "vantrelo/model.h"

namespace vantrelo {

struct InspectorSection;

struct PaperSizePreset {
    std::string_view name;
    double width;
    double height;
};
inline constexpr std::array<PaperSizePreset, 5> kPaperSizePresets = {{
    {"US Letter", 612, 792},
    {"A4", 595, 842},
    {"Wide Strip", 1100, 371},
    {"Square 1:1", 720, 720},
    {"Webtoon", 612, 1100},
}};

// Both sides strictly within 1 point of the preset's, in the preset's own orientation.
bool page_matches_preset(const ComicPage& page, const PaperSizePreset& preset);

// Draws the settings and edits `page` in place; changes and the two open
// requests go through `section`, a preset click also asks the canvas to fit.
void page_settings_ui(InspectorSection& section, ComicPage& page);
void page_name_row(InspectorSection& section, ComicPage& page);
void paper_size_presets_row(InspectorSection& section, ComicPage& page);
void page_texture_choices_ui(InspectorSection& section, ComicPage& page);

}  // namespace vantrelo
