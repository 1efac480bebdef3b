#include "editor/panels/page_list.h"

#include "editor/editor_app.h"

namespace vantrelo {

void page_list_ui(EditorApp&) {}

}  // namespace vantrelo
