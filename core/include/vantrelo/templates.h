// The 65 layout templates: their names, groups and panel rectangles, and the
// page each one builds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vantrelo/model.h"

namespace vantrelo {

// A template id, 0 to 64. Ids past the catalogue are refused: they have no
// name, no group name, no panels and build a blank page (see below).
using LayoutTemplate = std::uint8_t;
// A template's group: its id divided by 13, 0 to 4. 255 stands for all groups
// in the template chooser's filter.
using TemplateCategory = std::uint8_t;

inline constexpr std::uint8_t kLayoutTemplateCount = 65;
inline constexpr std::uint8_t kTemplateCategoryCount = 5;
inline constexpr TemplateCategory kAllTemplateCategories = 255;

inline constexpr bool is_layout_template(unsigned id) {
    return id < kLayoutTemplateCount;
}

// A rectangle in fractions of a page's live area: (0, 0, 1, 1) fills it.
struct UnitRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const UnitRect&) const = default;
};

// The display name ("Hero + Sidebar"); empty for an id past the catalogue.
std::string_view template_name(LayoutTemplate id);
// id / 13: 0 Essentials, 1 Story, 2 Photos, 3 Action, 4 Editorial.
TemplateCategory template_category(LayoutTemplate id);
// "Essentials" .. "Editorial"; empty for any other value.
std::string_view template_category_name(TemplateCategory category);
// The panel rectangles in list order (the page builder styles panels by index);
// empty for template 0 and for an id past the catalogue.
std::vector<UnitRect> template_panel_rects(LayoutTemplate id);

// Colours of a group as the page builder and the chooser's previews use them;
// a category past the five groups gives those of group 0.
std::string_view template_background_hex(TemplateCategory category);
std::string_view template_panel_fill_hex(TemplateCategory category, std::size_t panel_index);

// A ready page for the template, named "Page {page_number}": its size,
// background and texture, one panel per rectangle, and a title and a caption on
// every template but the blank page. An id past the catalogue is not a layout:
// it gives the blank page that template 0 gives.
ComicPage build_template_page(LayoutTemplate id, std::uint32_t page_number);

}  // namespace vantrelo
