// The inspector in the right panel: the selected element, or the page settings.
#pragma once

namespace vantrelo {

struct EditorApp;
namespace platform {
class Frame;
}
void inspector_ui(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
