// New, Open and Close when the document has unsaved changes: the prompt asks
// first, and what it guarded happens once the user has answered.
#pragma once

namespace vantrelo {

struct EditorApp;
namespace platform {
class Frame;
}

// The toolbar's New and Open: at once when nothing is unsaved, else after the prompt.
void request_new_project(EditorApp& app);
void request_open_project(EditorApp& app);

// The prompt's "Save & ..." (after a successful save) and "Don't Save": hides
// the prompt and closes the window, opens a project or starts a new one, as
// the prompt's purpose says.
void continue_after_prompt(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
