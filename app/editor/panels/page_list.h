// The page list in the left panel: a card per page with its thumbnail.
#pragma once

namespace vantrelo {

struct EditorApp;
void page_list_ui(EditorApp& app);

}  // namespace vantrelo
