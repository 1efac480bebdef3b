// The editor's whole state: the open document with its history, the view of
// the canvas, the rendered texture caches, the theme and language, the dialogs
// with the export job, and the scripted screenshot run. Every field starts at
// the value written beside it; nothing is read from or kept between runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/export_message.h"
#include "editor/interface_fonts.h"
#include "editor/theme.h"
#include "platform/runner.h"
#include "platform/texture.h"
#include "vantrelo/fonts.h"
#include "vantrelo/model.h"

struct ImGuiContext;

namespace vantrelo {

using SteadyInstant = std::chrono::steady_clock::time_point;

// The status-line message and the moment it was set.
struct StatusMessage {
    std::string text;
    SteadyInstant set_at;
};

// The pointer drag in progress on the canvas; one variant at a time.
struct CanvasDrag {
    enum class Kind : std::uint8_t { Idle, Move, Resize, TailTip, CornerPoint };
    Kind kind = Kind::Idle;
    Uuid element_id;
    // Resize: handle 0..7 from the top-left clockwise; TailTip: tail; CornerPoint: point.
    std::size_t index = 0;
    // Move and Resize: the pointer at the start (screen points).
    float start_pointer_x = 0, start_pointer_y = 0;
    // Move and Resize: the element's frame at the start (page points).
    double start_x = 0, start_y = 0, start_width = 0, start_height = 0;
};

// Document and history.
struct DocumentState {
    ComicProject project;
    std::optional<std::filesystem::path> project_path;
    bool dirty = false;
    std::uint64_t revision = 1;
    std::unordered_map<Uuid, std::uint64_t, UuidHash> page_versions;
    std::vector<ComicProject> undo_stack;  // oldest first, at most 50
    std::vector<ComicProject> redo_stack;  // most recent last
    bool gesture_snapshot_taken = false;
    std::optional<ComicElement> clipboard_element;
    bool allow_close = false;
    bool show_unsaved_prompt = false;
    std::string window_title;
    std::optional<StatusMessage> status;
};

// View, selection and canvas.
struct ViewState {
    std::size_t current_page = 0;  // checked against the page count by every user
    std::optional<Uuid> selected_element;
    float zoom = 0.85f;      // screen pixels per page point, 0.25..2.5
    ImVec2 pan{0.0f, 0.0f};  // canvas offset, screen pixels
    bool fit_requested = true;
    bool show_guides = true;
    bool show_shelf = true;
    bool corner_edit = false;
    std::optional<Uuid> inline_edit;
    bool focus_inline_editor = false;
    CanvasDrag drag;
    std::vector<double> snap_guides_x;
    std::vector<double> snap_guides_y;
};

// A rendered texture with the stamp of what it shows.
struct StampedTexture {
    std::uint64_t stamp = 0;
    platform::Texture texture;
};

// A panel's photo texture, valid while the id, byte length and stamp match.
struct PhotoTexture {
    Uuid element_id;
    std::size_t image_length = 0;
    std::uint64_t stamp = 0;
    platform::Texture texture;
};

// Rendered textures, keyed by the id of what they show.
struct TextureCaches {
    std::unordered_map<Uuid, PhotoTexture, UuidHash> photo_textures;
    std::unordered_map<Uuid, StampedTexture, UuidHash> artwork_textures;
    std::unordered_map<Uuid, StampedTexture, UuidHash> background_textures;
    std::unordered_map<std::string, platform::Texture> asset_textures;
    // The stamp is the page's revision when its thumbnail was rendered.
    std::unordered_map<Uuid, StampedTexture, UuidHash> thumbnail_textures;
};

// Appearance and language.
struct AppearanceState {
    bool dark_theme = false;
    ThemePalette palette = light_palette();
    bool chinese_ui = false;
};

// Dialogs and the export job.
struct DialogState {
    bool show_template_chooser = false;
    bool show_asset_library = false;
    bool show_export_window = false;
    std::uint8_t template_category = 255;  // 255: every group
    std::uint8_t asset_category = 255;     // 255: every category
    std::string template_search;
    bool export_as_pdf = true;
    std::uint32_t export_dpi = 300;
    bool export_running = false;
    // The receiving end of the running job's one message.
    std::optional<std::future<ExportMessage>> export_receiver;
    std::optional<ExportMessage> export_outcome;
};

// The scripted screenshot run; on when `smoke_dir` is set.
struct ScreenshotState {
    std::optional<std::filesystem::path> smoke_dir;
    std::uint32_t smoke_step = 0;
    std::uint32_t smoke_delay_frames = 4;
    bool smoke_shot_requested = false;
};

class EditorApp final : public platform::App {
  public:
    explicit EditorApp(RenderFonts fonts) : render_fonts(std::move(fonts)) {}

    DocumentState document;
    ViewState view;
    TextureCaches caches;
    // Loaded once for every thumbnail and preview.
    RenderFonts render_fonts;
    AppearanceState appearance;
    DialogState dialogs;
    ScreenshotState smoke;
    InterfaceFonts fonts;

    void update(platform::Frame& frame) override;
};

// Builds the editor on the toolkit context: installs the interface fonts and
// the light visuals, and takes the sample document (with the extra page of the
// screenshot run when a folder is given, which is then created).
std::unique_ptr<EditorApp> editor_app_new(ImGuiContext* context,
                                          std::optional<std::filesystem::path> smoke_dir);

// The runner's creator callback: `editor_app_new` on the runner's toolkit context.
std::unique_ptr<platform::App> create_editor_app(platform::CreationContext& context,
                                                 std::optional<std::filesystem::path> smoke_dir);

// One frame of the editor.
void update(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
