// The keyboard shortcuts, taken from the runner's key queue.
#pragma once

namespace vantrelo {

struct EditorApp;
namespace platform {
class Frame;
}
void handle_shortcuts(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
