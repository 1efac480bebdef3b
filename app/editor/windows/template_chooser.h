// The template chooser: the 65 layouts by group, searchable; a layout is
// applied to the current page or added as a new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrelo/templates.h"

namespace vantrelo {

struct TemplateChooserState {
    bool show_template_chooser = false;
    std::uint8_t template_category = 255;  // a group, 255: every group
    std::string template_search;
};

// What the chooser's buttons asked for.
struct TemplateAction {
    LayoutTemplate layout = 0;
    bool apply = false;  // true: replace the current page; false: add a new page
};

// One panel of a card's page miniature, in points from the card's top-left
// corner, filled with its group's colour for its index.
struct PreviewPanel {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    RgbaColor fill;
};

// The miniature's panels: the layout's rectangles scaled into the preview's
// live area, each at least 2 x 2.
std::vector<PreviewPanel> template_preview_panels(LayoutTemplate id);

// Cards per row for the width the grid has: one per 168 points, at least 2.
int template_grid_columns(float available_width);

struct EditorApp;
// The window's content; returns the action of a pressed button.
std::optional<TemplateAction> template_chooser_ui(EditorApp& app);

}  // namespace vantrelo
