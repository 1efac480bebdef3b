#include "editor/windows/export_window.h"

#include "editor/editor_app.h"

namespace vantrelo {

void export_window_ui(EditorApp&) {}

}  // namespace vantrelo
