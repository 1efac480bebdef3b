#include "editor/shortcuts.h"

#include "editor/editor_app.h"

namespace vantrelo {

void handle_shortcuts(EditorApp&, platform::Frame&) {}

}  // namespace vantrelo
