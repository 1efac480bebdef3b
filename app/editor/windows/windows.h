// The dialog windows, shown in their order after the panels: template chooser,
// asset library, export window and unsaved-changes prompt.
#pragma once

namespace vantrelo {

struct EditorApp;
namespace platform {
class Frame;
}
void windows_ui(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
