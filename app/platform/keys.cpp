/*
 * Maps key codes both ways between GLFW and the runner's key set, and edits the key tables ImGui
 * reads. Letters are converted by their offset from A, other keys through one shared table. The
 * layout-aware lookup asks GLFW for the key's printed name first and falls back to the position.
 * The latch spreads quick changes of one key over several frames.
 */
#include "platform/keys.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <utility>

namespace vantrelo::platform {

namespace {

struct KeyPair {
    Key key;
    int glfw;
};

// Keypad Enter is not listed: it maps to Key::Enter on the way in, and Key::Enter maps back to the
// main Enter key.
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
    // Relies on Key::A to Key::Z being consecutive and in order, as GLFW's letter codes are.
    if (glfw_key >= GLFW_KEY_A && glfw_key <= GLFW_KEY_Z) return Key(int(Key::A) + (glfw_key - GLFW_KEY_A));
    if (glfw_key == GLFW_KEY_KP_ENTER) return Key::Enter;
    for (const KeyPair& p : kNamedKeys) {
        if (p.glfw == glfw_key) return p.key;
    }
    return Key::Unknown;
}

Key letter_key_from_name(const char* key_name) {
    // Only a name of exactly one byte passes; "ä" takes two bytes in UTF-8 and gives Unknown.
    if (!key_name || !key_name[0] || key_name[1]) return Key::Unknown;
    char c = key_name[0];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return Key::Unknown;
    return Key(int(Key::A) + (c - 'a'));
}

Key key_from_glfw_on_layout(int glfw_key, int scancode) {
    // Printable keys only: the named keys keep their meaning on every layout.
    if (glfw_key >= GLFW_KEY_SPACE && glfw_key <= GLFW_KEY_WORLD_2 && glfw_key != GLFW_KEY_SPACE) {
        // On a German layout the key at the US Y position is named "z", so it yields Key::Z.
        const Key letter = letter_key_from_name(glfwGetKeyName(glfw_key, scancode));
        if (letter != Key::Unknown) return letter;
    }
    return key_from_glfw(glfw_key);
}

void map_toolkit_letters_to_layout() {
    ImGuiIO& io = ImGui::GetIO();
    const std::pair<ImGuiKey_, char> letters[] = {{ImGuiKey_A, 'a'}, {ImGuiKey_C, 'c'}, {ImGuiKey_V, 'v'},
                                                  {ImGuiKey_X, 'x'}, {ImGuiKey_Y, 'y'}, {ImGuiKey_Z, 'z'}};
    for (const auto& [imgui_key, letter] : letters) {
        // The first key with the letter's name wins; a letter that no key carries keeps its
        // present mapping.
        for (int code = GLFW_KEY_APOSTROPHE; code <= GLFW_KEY_WORLD_2; ++code) {
            const char* name = glfwGetKeyName(code, 0);
            if (name && name[0] == letter && !name[1]) {
                io.KeyMap[imgui_key] = code;
                break;
            }
        }
    }
}

int glfw_from_key(Key key) {
    if (key >= Key::A && key <= Key::Z) return GLFW_KEY_A + (int(key) - int(Key::A));
    for (const KeyPair& p : kNamedKeys) {
        if (p.key == key) return p.glfw;
    }
    // This is -1, which the functions below that index the key tables reject.
    return GLFW_KEY_UNKNOWN;
}

Modifiers modifiers_from_glfw(int glfw_mods) {
    return Modifiers{(glfw_mods & GLFW_MOD_CONTROL) != 0, (glfw_mods & GLFW_MOD_SHIFT) != 0,
                     (glfw_mods & GLFW_MOD_ALT) != 0, (glfw_mods & GLFW_MOD_SUPER) != 0};
}

void hide_key_from_toolkit(Key key) {
    hide_toolkit_key(glfw_from_key(key));
}

void hide_toolkit_key(int code) {
    ImGuiIO& io = ImGui::GetIO();
    if (code < 0 || code >= int(IM_ARRAYSIZE(io.KeysDown))) return;
    // ImGui 1.86 counts a key as pressed in the frame whose held time is exactly 0;
    // a tiny positive time reads as held since the last frame, below the repeat delay.
    if (io.KeysDownDuration[code] == 0.0f) io.KeysDownDuration[code] = FLT_MIN;
}

void swallow_key_for_toolkit(Key key) {
    const int code = glfw_from_key(key);
    ImGuiIO& io = ImGui::GetIO();
    if (code < 0 || code >= int(IM_ARRAYSIZE(io.KeysDown))) return;
    // Not down now, and not down for the next frame's reckoning either: the
    // backend sets it again only on a new press.
    io.KeysDown[code] = false;
    io.KeysDownDuration[code] = -1.0f;
}

void KeyLatch::record(int toolkit_key, bool down) {
    if (toolkit_key >= 0) pending_.emplace_back(toolkit_key, down);
}

// A press and release recorded together: the first call shows the press, queues the release and
// returns true; the second shows the release and returns false.
bool KeyLatch::apply(bool* keys_down, int count) {
    shown_.resize(std::size_t(std::max(count, 0)), false);
    std::vector<int> touched, changed;
    std::vector<std::pair<int, bool>> later;
    for (const auto& [key, down] : pending_) {
        // Keys outside the table are dropped, not kept for later.
        if (key >= count) continue;
        if (std::ranges::find(touched, key) == touched.end()) touched.push_back(key);
        // Once a key has changed, all its further events wait, which keeps their order. An event
        // that repeats the shown state before any change is simply used up.
        if (std::ranges::find(changed, key) != changed.end()) {
            later.emplace_back(key, down);  // one change per key and frame
        } else if (shown_[std::size_t(key)] != down) {
            shown_[std::size_t(key)] = down;
            changed.push_back(key);
        }
    }
    // A key with events gets the latch's state, whatever the table held. For the others the latch
    // adopts the table's value, so a key cleared elsewhere, as swallow_key_for_toolkit does, is
    // known as up when its next event comes.
    for (int key = 0; key < count; ++key) {
        if (std::ranges::find(touched, key) != touched.end())
            keys_down[key] = shown_[std::size_t(key)];
        else
            shown_[std::size_t(key)] = keys_down[key];
    }
    pending_ = std::move(later);
    return !pending_.empty();
}

}  // namespace vantrelo::platform
