#include "editor/canvas/canvas_state.h"
#include "editor/editor_app.h"

namespace vantrelo {

void canvas_ui(EditorApp&) {}

}  // namespace vantrelo
