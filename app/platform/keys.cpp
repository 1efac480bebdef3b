#include "platform/keys.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cfloat>

namespace vantrelo::platform {

namespace {

struct KeyPair {
    Key key;
    int glfw;
};

constexpr KeyPair kNamedKeys[] = {
    {Key::Left, GLFW_KEY_LEFT},      {Key::Right, GLFW_KEY_RIGHT},
    {Key::Up, GLFW_KEY_UP},          {Key::Down, GLFW_KEY_DOWN},
    {Key::Delete, GLFW_KEY_DELETE},  {Key::Backspace, GLFW_KEY_BACKSPACE},
    {Key::Enter, GLFW_KEY_ENTER},    {Key::Escape, GLFW_KEY_ESCAPE},
    {Key::Tab, GLFW_KEY_TAB},        {Key::Space, GLFW_KEY_SPACE},
    {Key::Home, GLFW_KEY_HOME},      {Key::End, GLFW_KEY_END},
    {Key::PageUp, GLFW_KEY_PAGE_UP}, {Key::PageDown, GLFW_KEY_PAGE_DOWN},
};

}  // namespace

Key key_from_glfw(int glfw_key) {
    if (glfw_key >= GLFW_KEY_A && glfw_key <= GLFW_KEY_Z) return Key(int(Key::A) + (glfw_key - GLFW_KEY_A));
    if (glfw_key == GLFW_KEY_KP_ENTER) return Key::Enter;
    for (const KeyPair& p : kNamedKeys) {
        if (p.glfw == glfw_key) return p.key;
    }
    return Key::Unknown;
}

int glfw_from_key(Key key) {
    if (key >= Key::A && key <= Key::Z) return GLFW_KEY_A + (int(key) - int(Key::A));
    for (const KeyPair& p : kNamedKeys) {
        if (p.key == key) return p.glfw;
    }
    return GLFW_KEY_UNKNOWN;
}

Modifiers modifiers_from_glfw(int glfw_mods) {
    return Modifiers{(glfw_mods & GLFW_MOD_CONTROL) != 0, (glfw_mods & GLFW_MOD_SHIFT) != 0,
                     (glfw_mods & GLFW_MOD_ALT) != 0, (glfw_mods & GLFW_MOD_SUPER) != 0};
}

void hide_key_from_toolkit(Key key) {
    const int code = glfw_from_key(key);
    ImGuiIO& io = ImGui::GetIO();
    if (code < 0 || code >= int(IM_ARRAYSIZE(io.KeysDown))) return;
    // ImGui 1.86 counts a key as pressed in the frame whose held time is exactly 0;
    // a tiny positive time reads as held since the last frame, below the repeat delay.
    if (io.KeysDownDuration[code] == 0.0f) io.KeysDownDuration[code] = FLT_MIN;
}

}  // namespace vantrelo::platform
