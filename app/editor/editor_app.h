// The editor's whole state, put together from the state of each feature: the
// document with its history and selection (document/), the canvas, the
// panels, the texture caches, the theme, the windows with the export job and
// the scripted screenshot run. Every field starts at its documented value;
// nothing is read from or kept between runs.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "editor/canvas/canvas_state.h"
#include "editor/document/workspace.h"
#include "editor/host.h"
#include "editor/jobs/export_job.h"
#include "editor/look/interface_fonts.h"
#include "editor/look/theme.h"
#include "editor/panels/panel_layout.h"
#include "editor/screenshot_mode.h"
#include "editor/textures/texture_caches.h"
#include "editor/windows/asset_library.h"
#include "editor/windows/export_window.h"
#include "editor/windows/template_chooser.h"
#include "editor/windows/unsaved_prompt.h"
#include "platform/runner.h"
#include "vantrelo/fonts.h"

struct ImGuiContext;

namespace vantrelo {

// The window's own bookkeeping between frames.
struct ShellState {
    std::string window_title;  // the title last sent to the window
    // A close was let through while an export ran; it happens once the job is done.
    bool close_after_export = false;
    // The language of this frame's labels, read once before the panels: a switch
    // made in the toolbar shows everywhere from the next frame on.
    bool labels_chinese = false;
};

// The document, its history and selection, the status line and the language
// live in `Workspace`, which the document commands work on.
struct EditorApp final : platform::App, Workspace {
    EditorApp(RenderFonts fonts, EditorHost& editor_host)
        : host(editor_host), render_fonts(std::move(fonts)) {}

    EditorHost& host;
    ShellState shell;
    PanelLayoutState panels;
    CanvasState canvas;
    TextureCaches caches;
    // Loaded once for every thumbnail and preview.
    RenderFonts render_fonts;
    AppearanceState appearance;
    TemplateChooserState chooser;
    AssetLibraryState library;
    ExportWindowState export_window;
    ExportJobState export_job;
    UnsavedPromptState prompt;
    ScreenshotState smoke;
    InterfaceFonts fonts;

    void update(platform::Frame& frame) override;
};

// Builds the editor on the toolkit context: installs the interface fonts and
// the light visuals, and takes the sample document (with the extra page of the
// screenshot run when a folder is given, which is then created).
std::unique_ptr<EditorApp> editor_app_new(ImGuiContext* context, EditorHost& host,
                                          std::optional<std::filesystem::path> smoke_dir);

// The runner's creator callback: `editor_app_new` on the runner's toolkit context.
std::unique_ptr<platform::App> create_editor_app(platform::CreationContext& context, EditorHost& host,
                                                 std::optional<std::filesystem::path> smoke_dir);

// One frame of the editor.
void update(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
