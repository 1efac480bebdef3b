// The runner's one window, for what must attach itself to it (the file dialogs).
#pragma once

struct GLFWwindow;

namespace vantrelo::platform {

// Null before the window opens and after it closes.
GLFWwindow* current_glfw_window();

}  // namespace vantrelo::platform
