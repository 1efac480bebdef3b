// Building the editor: fonts and visuals on the toolkit context, the start
// document, and the extra page and output folder of the screenshot run.
#include <imgui.h>

#include <system_error>

#include "editor/editor_app.h"
#include "editor/frame_stats.h"
#include "vantrelo/sample.h"
#include "vantrelo/templates.h"

namespace vantrelo {

namespace {

// "Action Splash": the extra page of the screenshot run.
constexpr LayoutTemplate kScreenshotTemplate = 41;

}  // namespace

std::unique_ptr<EditorApp> editor_app_new(ImGuiContext* context, EditorHost& host,
                                          std::optional<std::filesystem::path> smoke_dir) {
    ImGui::SetCurrentContext(context);
    install_frame_stats(context);
    auto app = std::make_unique<EditorApp>(load_render_fonts(), host);

    app->fonts = install_interface_fonts(*ImGui::GetIO().Fonts, read_interface_cjk_font());
    ImGui::GetIO().FontDefault = app->fonts.body;
    apply_theme_visuals(false, light_palette());

    app->document.project = sample_project();
    if (smoke_dir) {
        app->document.project.pages.push_back(build_template_page(kScreenshotTemplate, 2));
        // A folder that cannot be made only means the screenshots are not written.
        std::error_code ignored;
        std::filesystem::create_directories(*smoke_dir, ignored);
    }
    app->smoke.smoke_dir = std::move(smoke_dir);
    return app;
}

std::unique_ptr<platform::App> create_editor_app(platform::CreationContext& context, EditorHost& host,
                                                 std::optional<std::filesystem::path> smoke_dir) {
    return editor_app_new(context.imgui, host, std::move(smoke_dir));
}

void EditorApp::update(platform::Frame& frame) {
    vantrelo::update(*this, frame);
}

}  // namespace vantrelo
