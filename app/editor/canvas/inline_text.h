// Typing an element's text directly on the canvas, in a floating field over it.
#pragma once

#include "editor/canvas/interaction.h"

namespace vantrelo {

struct EditorApp;
namespace platform {
class Frame;
}

// The field's size for the element's on-screen frame: at least 150 x 54.
ImVec2 inline_editor_size(const ScreenRect& frame);

// Shows the floating editor while inline editing is on, and ends editing on
// Escape or Ctrl+Enter, or when the element is no longer on the current page.
void inline_text_editor_ui(EditorApp& app, platform::Frame& frame, const CanvasView& view);

}  // namespace vantrelo
