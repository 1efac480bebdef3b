// The three bars around the canvas: toolbar, status bar and insert shelf.
#pragma once

namespace vantrelo {

struct EditorApp;
namespace platform {
class Frame;
}

void top_bar_ui(EditorApp& app, platform::Frame& frame);
void status_bar_ui(EditorApp& app, platform::Frame& frame);
void shelf_bar_ui(EditorApp& app);

}  // namespace vantrelo
