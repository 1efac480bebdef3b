#include "editor/windows/unsaved_prompt.h"

#include "editor/editor_app.h"

namespace vantrelo {

void unsaved_prompt_ui(EditorApp&, platform::Frame&) {}

}  // namespace vantrelo
