// The page list in the left panel: a card per page with its thumbnail.
#pragma once

namespace vantrelo {

struct EditorApp;
void page_list_ui(EditorApp& app);

// The height a thumbnail is shown at, 92 points wide: the page's proportions
// within 48..130 points.
float thumbnail_display_height(unsigned texture_width, unsigned texture_height);

}  // namespace vantrelo
