/*
 * Steps a small state machine once per frame: drive_screenshot_mode waits out a delay and any
 * pending textures, requests a picture, and in the later frame that carries it writes the file and
 * lets advance set up the next state. The step, the delay and the open request are kept in
 * app.smoke between frames. A file that cannot be written is reported and the sequence goes on.
 * After the fifth picture the window closes.
 */
#include "editor/screenshot_mode.h"

#include <fmt/core.h>

#include <cstdio>

#include "editor/editor_app.h"
#include "platform/png_image.h"
#include "vantrelo/export.h"

namespace vantrelo {

namespace {

constexpr std::uint32_t kFramesBetweenShots = 4;

// Sets a given theme instead of toggling, with flag, palette and visuals changed together as the
// toolbar's theme button does.
void set_theme(EditorApp& app, bool dark) {
    app.appearance.dark_theme = dark;
    app.appearance.palette = dark ? dark_palette() : light_palette();
    apply_theme_visuals(dark, app.appearance.palette);
}

// One line on standard error; the run itself goes on as if nothing happened.
void report_unwritten(const std::filesystem::path& file, std::string reason) {
    // The reason was taken by value, so the caller's text keeps its line breaks.
    for (char& c : reason) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    fmt::print(stderr, "Screenshot run: {} not written: {}\n", file.string(), reason);
}

// The document's first page alone, under the document's own title, id and times.
ComicProject first_page_only(const ComicProject& project) {
    // Fields are copied one by one, so a field added to ComicProject stays at its default in the
    // export until it is copied here too.
    ComicProject copy;
    copy.formatVersion = project.formatVersion;
    copy.id = project.id;
    copy.title = project.title;
    copy.createdAt = project.createdAt;
    copy.modifiedAt = project.modifiedAt;
    if (!project.pages.empty()) copy.pages.push_back(project.pages.front());
    return copy;
}

// Sets up what the next screenshot shows, after screenshot number `step` was saved.
void advance(EditorApp& app, platform::Frame& frame, std::uint32_t step) {
    // Step 0 follows the first picture and prepares the second. Each step also closes the window
    // its predecessor opened.
    switch (step) {
        case 0:
            app.chooser.show_template_chooser = true;
            app.library.show_asset_library = false;
            break;
        case 1:
            app.chooser.show_template_chooser = false;
            app.library.show_asset_library = true;
            break;
        case 2: {
            app.library.show_asset_library = false;
            app.chinese_ui = true;
            set_theme(app, true);
            app.selection.clear_selection();
            if (!app.document.project.pages.empty()) {
                // Selects the first balloon only; on a page without one the picture shows no
                // selection.
                for (const ComicElement& element : app.document.project.pages.front().elements) {
                    if (element.kind == ElementKind::Balloon) {
                        app.selection.select(element.id);
                        break;
                    }
                }
            }
            break;
        }
        case 3: {
            app.chinese_ui = false;
            set_theme(app, false);
            app.selection.clear_selection();
            app.export_window.show_export_window = true;
            ExportOptions options;
            // The folder is set here, because drive_screenshot_mode returns early without one.
            options.path = *app.smoke.smoke_dir / kScreenshotExportFile;
            options.dpi = kScreenshotExportDpi;
            options.as_pdf = false;
            // The status line is left alone.
            if (auto exported = export_project(first_page_only(app.document.project), options); !exported)
                report_unwritten(options.path, exported.error());
            break;
        }
        case 4:
            app.export_window.show_export_window = false;
            // Both are set before close(), so that unsaved changes do not hold up the end of the
            // run.
            app.document.dirty = false;
            app.prompt.allow_close = true;
            frame.close();
            break;
        default:
            break;
    }
}

}  // namespace

void drive_screenshot_mode(EditorApp& app, platform::Frame& frame) {
    if (!app.smoke.smoke_dir) return;
    ScreenshotState& smoke = app.smoke;
    const std::optional<RgbaImage>& shot = frame.input().screenshot;
    if (!shot) {
        // The delay runs out first, then the textures are waited for: with a delay of 4, four
        // frames count down and the fifth makes the request if nothing is pending.
        if (smoke.smoke_delay_frames > 0) {
            --smoke.smoke_delay_frames;
        } else if (!smoke.smoke_shot_requested) {
            // The limit keeps a texture that never finishes from stalling the run.
            if (texture_work_pending(app.caches) && smoke.smoke_settle_frames < kScreenshotMaxSettleFrames) {
                ++smoke.smoke_settle_frames;
                return;
            }
            // Keeps the frames between the request and the picture's arrival from requesting
            // again.
            smoke.smoke_shot_requested = true;
            frame.request_screenshot();
        }
        return;
    }
    const std::uint32_t step = smoke.smoke_step;
    if (step < kScreenshotFiles.size()) {
        // A short pixel buffer or a failed write only leaves this file out.
        const std::filesystem::path file = *smoke.smoke_dir / kScreenshotFiles[step];
        if (auto written = platform::write_png_rgba(*shot, file); !written)
            report_unwritten(file, written.error());
    }
    // Moves on even after a failed write. advance still gets the old number, that of the picture
    // just handled.
    smoke.smoke_step = step + 1;
    smoke.smoke_delay_frames = kFramesBetweenShots;
    smoke.smoke_shot_requested = false;
    smoke.smoke_settle_frames = 0;
    advance(app, frame, step);
}

}  // namespace vantrelo
