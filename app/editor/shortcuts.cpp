// The keyboard shortcuts, in their order, from the runner's key queue. None
// acts while a text field or the inline editor has the keyboard; those that
// change the document also wait while a pointer gesture is in progress.
#include "editor/shortcuts.h"

#include <imgui.h>

#include "editor/document/commands.h"
#include "editor/editor_app.h"
#include "platform/keys.h"

namespace vantrelo {

namespace {

bool text_has_keyboard(const EditorApp& app) {
    return ImGui::GetIO().WantTextInput || app.selection.inline_edit.has_value() ||
           app.selection.focus_inline_editor;
}

// A canvas drag or a held inspector control: an edit now would land inside the gesture's undo step.
bool gesture_in_progress(const EditorApp& app) {
    return app.canvas.drag.kind != CanvasDrag::Kind::Idle || ImGui::IsAnyItemActive();
}

// The arrows' sum this frame, auto-repeats included: 10 points a press with Shift, else 1.
struct Nudge {
    double dx = 0, dy = 0;
};

Nudge arrow_nudge(const platform::FrameInput& input) {
    Nudge sum;
    for (const platform::KeyEvent& e : input.keys) {
        if (e.consumed) continue;
        const double step = e.modifiers.shift ? 10.0 : 1.0;
        switch (e.key) {
            case platform::Key::Left:
                sum.dx -= step;
                break;
            case platform::Key::Right:
                sum.dx += step;
                break;
            case platform::Key::Up:
                sum.dy -= step;
                break;
            case platform::Key::Down:
                sum.dy += step;
                break;
            default:
                break;
        }
    }
    return sum;
}

}  // namespace

void handle_shortcuts(EditorApp& app, platform::Frame& frame) {
    using platform::Key;
    // Escape in a text field would throw away what was typed (and record that as
    // a change); no field ever sees it.
    platform::swallow_key_for_toolkit(Key::Escape);

    if (text_has_keyboard(app)) return;
    const bool may_edit = !gesture_in_progress(app);

    if (frame.consume_ctrl_shortcut(Key::Z) && may_edit) undo(app);
    if (frame.consume_ctrl_shortcut(Key::Y) && may_edit) redo(app);
    if (frame.consume_ctrl_shortcut(Key::S)) save_project(app, app.host, false);
    if (frame.consume_ctrl_shortcut(Key::C) && app.selection.selected_element() && app.current_page())
        copy_selected_element(app);
    if (frame.consume_ctrl_shortcut(Key::V) && may_edit) paste_clipboard_element(app);
    if (frame.consume_ctrl_shortcut(Key::D) && may_edit) {
        if (const auto selected = app.selection.selected_element()) duplicate_element(app, *selected);
    }
    if (!may_edit) return;
    if (frame.key_pressed(Key::Delete) || frame.key_pressed(Key::Backspace)) delete_selected_element(app);
    const Nudge nudge = arrow_nudge(frame.input());
    nudge_selected_element(app, nudge.dx, nudge.dy);
}

}  // namespace vantrelo
