/*
 * Defines the three bar functions; their bodies are empty and draw nothing.
 */
#include "editor/panels/bars.h"

#include "editor/editor_app.h"

namespace vantrelo {

void top_bar_ui(EditorApp&, platform::Frame&) {}
void status_bar_ui(EditorApp&, platform::Frame&) {}
void shelf_bar_ui(EditorApp&) {}

}  // namespace vantrelo
