// The dialog windows in their order; each centred on the screen, unmovable
// and uncollapsible. What the chooser and the library hand back is applied here.
#include "editor/windows/windows.h"

#include <imgui.h>

#include <string>

#include "editor/document/asset_commands.h"
#include "editor/document/commands.h"
#include "editor/editor_app.h"
#include "editor/windows/label_id.h"

namespace vantrelo {

namespace {

// NoSavedSettings keeps these windows out of ImGui's settings file, so no remembered size competes
// with the one set here.
constexpr ImGuiWindowFlags kWindowFlags =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;

// The title in this frame's language with an id that stays the same in both.
std::string window_title(const EditorApp& app, const LabelPair& title, const char* id) {
    return label_with_id(app.shell.labels_chinese, title, id);
}

// A default size of 0 x 0 sets no size at all, which leaves it to the auto-resize flag of the
// windows that pass it.
void centre_next_window(ImVec2 default_size, ImGuiCond size_cond) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of 0.5, 0.5 puts the window's middle, not its corner, on the viewport's centre.
    // Set in every frame, it keeps the window centred while its size changes.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (default_size.x > 0) ImGui::SetNextWindowSize(default_size, size_cond);
}

void template_chooser_window(EditorApp& app) {
    if (!app.chooser.show_template_chooser) return;
    // The size is set only when the window appears: the user can resize it while it is open, and
    // the next opening starts at 780 x 560 again.
    centre_next_window(ImVec2(780, 560), ImGuiCond_Appearing);
    bool open = true;
    std::optional<TemplateAction> action;
    const std::string title =
        window_title(app, {"Template Chooser (65 Layouts)", "分镜模板选择器（65 款）"}, "template_chooser");
    // Begin may return false, for instance when nothing of the window is visible; the content is
    // then skipped, but End has to be called all the same.
    if (ImGui::Begin(title.c_str(), &open, kWindowFlags)) action = template_chooser_ui(app);
    ImGui::End();
    if (!open) app.chooser.show_template_chooser = false;
    // Applied after End, so the project does not change while the window's content is still being
    // built. Either button also closes the chooser.
    if (action) {
        if (action->apply)
            apply_template(app, action->layout);
        else
            add_page(app, action->layout);
        app.chooser.show_template_chooser = false;
    }
}

void asset_library_window(EditorApp& app) {
    if (!app.library.show_asset_library) return;
    centre_next_window(ImVec2(740, 520), ImGuiCond_Appearing);
    bool open = true;
    const std::string title = window_title(
        app, {"Comic Asset Library (55+ Vector SVGs)", "内置矢量漫画素材库（55+ 款 SVG）"}, "asset_library");
    std::optional<std::string> chosen;
    if (ImGui::Begin(title.c_str(), &open, kWindowFlags)) chosen = asset_library_ui(app);
    ImGui::End();
    if (!open) app.library.show_asset_library = false;
    // Without a choice the window stays as it is, unless its close button has just cleared the
    // flag.
    if (!chosen) return;
    // An id that finds no asset inserts nothing, yet the window still closes.
    if (const BuiltinAsset* asset = find_builtin_asset(*chosen)) insert_builtin_asset(app, *asset);
    app.library.show_asset_library = false;
}

void export_window(EditorApp& app) {
    if (!app.export_window.show_export_window) return;
    centre_next_window(ImVec2(0, 0), ImGuiCond_Always);
    bool open = true;
    const std::string title = window_title(app, {"Export Comic", "导出漫画出版文件"}, "export_window");
    if (ImGui::Begin(title.c_str(), &open,
                     kWindowFlags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize))
        export_window_ui(app);
    ImGui::End();
    if (!open) app.export_window.show_export_window = false;
}

// Passing nullptr to Begin gives this window no close button, so it goes away only through the
// prompt's own buttons.
void unsaved_prompt_window(EditorApp& app, platform::Frame& frame) {
    if (!app.prompt.show_unsaved_prompt) return;
    centre_next_window(ImVec2(0, 0), ImGuiCond_Always);
    const std::string title = window_title(app, {"Unsaved Changes", "存在未保存的修改"}, "unsaved_prompt");
    if (ImGui::Begin(title.c_str(), nullptr,
                     kWindowFlags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize))
        unsaved_prompt_ui(app, frame);
    ImGui::End();
}

}  // namespace

// Called once per frame, inside ImGui's frame. Each function returns at once while its show flag
// is false, and the flags are independent, so more than one window can be up together.
void windows_ui(EditorApp& app, platform::Frame& frame) {
    template_chooser_window(app);
    asset_library_window(app);
    export_window(app);
    unsaved_prompt_window(app, frame);
}

}  // namespace vantrelo
