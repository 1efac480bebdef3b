// Translation between GLFW's key codes and the runner's own key set.
#pragma once

#include "platform/runner.h"

namespace vantrelo::platform {

Key key_from_glfw(int glfw_key);
int glfw_from_key(Key key);
Modifiers modifiers_from_glfw(int glfw_mods);

// Makes the toolkit's widgets treat `key` as not pressed in the current frame,
// so a shortcut the editor has taken does not also reach a widget.
void hide_key_from_toolkit(Key key);

}  // namespace vantrelo::platform
