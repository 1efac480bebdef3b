// Translation between GLFW's key codes and the runner's own key set.
#pragma once

#include <utility>
#include <vector>

#include "platform/runner.h"

namespace vantrelo::platform {

Key key_from_glfw(int glfw_key);
// The letter key named `key_name` (what the layout prints on the key, as
// glfwGetKeyName gives it), or Unknown when the name is not one Latin letter.
Key letter_key_from_name(const char* key_name);
// The key as the user's layout labels it: a printable key's letter, else its
// position (so a German Ctrl+Z is the key marked Z, and a non-Latin layout
// keeps the US positions). Needs the window system.
Key key_from_glfw_on_layout(int glfw_key, int scancode);
int glfw_from_key(Key key);
Modifiers modifiers_from_glfw(int glfw_mods);

// Makes the toolkit's widgets treat `key` as not pressed in the current frame,
// so a shortcut the editor has taken does not also reach a widget.
void hide_key_from_toolkit(Key key);

// Points the toolkit's own letter shortcuts (select all, copy, cut, paste, undo,
// redo in text fields) at the keys the layout labels with those letters.
void map_toolkit_letters_to_layout();
void hide_toolkit_key(int toolkit_key);

// Keeps every key of this frame and its held state away from the toolkit's
// widgets (for as long as it is held, so no auto-repeat reaches them either).
void swallow_key_for_toolkit(Key key);

// The toolkit reads held keys as a table, so a press and its release between two
// frames would never reach a widget. The latch replays each key's changes one
// per frame instead: the press shows in one frame, the release in the next.
class KeyLatch {
  public:
    // From the key callback, in arrival order.
    void record(int toolkit_key, bool down);
    // After the events of a poll, before the toolkit's frame: applies at most one
    // change per key to `keys_down` (size `count`). Returns whether changes are
    // left for later frames.
    bool apply(bool* keys_down, int count);

  private:
    std::vector<std::pair<int, bool>> pending_;
    std::vector<bool> shown_;  // what the toolkit saw in the last frame
};

}  // namespace vantrelo::platform
