/*
 * Runs New and Open at once on a clean document; on a dirty one it records the command as the
 * prompt's purpose, which `continue_after_prompt` later reads back to carry it out.
 */
#include "editor/file_flow.h"

#include "editor/document/commands.h"
#include "editor/editor_app.h"

namespace vantrelo {

namespace {

// Returns whether the prompt now stands between the user and the command.
bool ask_first(EditorApp& app, UnsavedPromptState::Purpose purpose) {
    if (!app.document.dirty) return false;
    app.prompt.purpose = purpose;
    app.prompt.show_unsaved_prompt = true;
    return true;
}

}  // namespace

void request_new_project(EditorApp& app) {
    if (!ask_first(app, UnsavedPromptState::Purpose::New)) new_project(app);
}

void request_open_project(EditorApp& app) {
    if (!ask_first(app, UnsavedPromptState::Purpose::Open)) open_project(app, app.host);
}

void continue_after_prompt(EditorApp& app, platform::Frame& frame) {
    app.prompt.show_unsaved_prompt = false;
    switch (app.prompt.purpose) {
        case UnsavedPromptState::Purpose::Close:
            // Set before the close: after "Don't Save" the document is still dirty, and
            // `guard_close` would cancel the request and show the prompt again.
            app.prompt.allow_close = true;
            frame.close();
            break;
        case UnsavedPromptState::Purpose::Open:
            open_project(app, app.host);
            break;
        case UnsavedPromptState::Purpose::New:
            new_project(app);
            break;
    }
}

}  // namespace vantrelo
