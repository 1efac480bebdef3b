#include "editor/panels/inspector/inspector.h"

#include "editor/editor_app.h"

namespace vantrelo {

void inspector_ui(EditorApp&, platform::Frame&) {}

}  // namespace vantrelo
