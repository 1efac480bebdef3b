// One frame of the editor, step by step.
#include <fmt/core.h>
#include <imgui.h>

#include "editor/document/commands.h"
#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/shortcuts.h"
#include "editor/windows/windows.h"

namespace vantrelo {

namespace {

// Keeps the window title in step with the document's title and dirty flag.
void update_window_title(EditorApp& app, platform::Frame& frame) {
    std::string title =
        fmt::format("Vantrelo — {}{}", app.document.project.title, app.document.dirty ? " *" : "");
    if (title != app.shell.window_title) {
        frame.set_title(title);
        app.shell.window_title = std::move(title);
    }
}

// A close request with unsaved changes waits for the unsaved-changes prompt;
// one let through while an export runs waits for the export's file.
void guard_close(EditorApp& app, platform::Frame& frame) {
    if (!frame.input().close_requested) return;
    if (app.document.dirty && !app.prompt.allow_close) {
        frame.cancel_close();
        app.prompt.purpose = UnsavedPromptState::Purpose::Close;
        app.prompt.show_unsaved_prompt = true;
        return;
    }
    if (app.export_job.export_running) {
        frame.cancel_close();
        app.shell.close_after_export = true;
        set_status(app, LabelPair{"Finishing export…", "正在完成导出…"});
    }
}

}  // namespace

void update(EditorApp& app, platform::Frame& frame) {
    update_window_title(app, frame);
    guard_close(app, frame);
    poll_export_job(app, frame);
    handle_shortcuts(app, frame);
    drive_screenshot_mode(app, frame);
    apply_texture_invalidation(app.caches, app.invalidated);
    panels_ui(app, frame);
    windows_ui(app, frame);
    publish_layout_probe(frame);
}

}  // namespace vantrelo
