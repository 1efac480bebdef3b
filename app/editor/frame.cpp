#include <fmt/core.h>
#include <imgui.h>

#include "editor/editor_app.h"
#include "editor/screenshot_mode.h"

namespace vantrelo {

namespace {

// Keeps the window title in step with the document's title and dirty flag.
void update_window_title(EditorApp& app, platform::Frame& frame) {
    std::string title =
        fmt::format("Vantrelo — {}{}", app.document.project.title, app.document.dirty ? " *" : "");
    if (title != app.document.window_title) {
        frame.set_title(title);
        app.document.window_title = std::move(title);
    }
}

// A close request with unsaved changes waits for the unsaved-changes prompt.
void guard_close(EditorApp& app, platform::Frame& frame) {
    if (frame.input().close_requested && app.document.dirty && !app.document.allow_close) {
        frame.cancel_close();
        app.document.show_unsaved_prompt = true;
    }
}

// The area the panels will fill, in the theme's background.
void central_panel() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("##central", nullptr, flags);
    ImGui::End();
    ImGui::PopStyleVar(2);
}

}  // namespace

void update(EditorApp& app, platform::Frame& frame) {
    update_window_title(app, frame);
    guard_close(app, frame);
    drive_screenshot_mode(app, frame);
    central_panel();
}

}  // namespace vantrelo
