// The scripted screenshot run: with a folder on the command line the editor
// photographs itself in a fixed series of states, exports its first page there
// and closes without asking.
#pragma once

#include <array>
#include <string_view>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrelo {

// The scripted screenshot run; on when `smoke_dir` is set.
struct ScreenshotState {
    std::optional<std::filesystem::path> smoke_dir;
    std::uint32_t smoke_step = 0;
    std::uint32_t smoke_delay_frames = 4;
    bool smoke_shot_requested = false;
    // Frames spent past the delay waiting for pictures still being made.
    std::uint32_t smoke_settle_frames = 0;
};

struct EditorApp;
namespace platform {
class Frame;
}

// The screenshot files, by the number of screenshots saved before each.
inline constexpr std::array<std::string_view, 5> kScreenshotFiles = {
    "01_windows_studio_editor.png",        "02_windows_template_chooser.png", "03_windows_asset_library.png",
    "04_windows_dark_zh_balloon_edit.png", "05_windows_export_modal.png",
};
// The first page, exported as PNG at 150 DPI in the step that opens the export window.
inline constexpr std::string_view kScreenshotExportFile = "07_windows_exported_comic.png";
inline constexpr std::uint32_t kScreenshotExportDpi = 150;
// A screenshot waits past its delay while the canvas or the page list still has
// pictures to make or upload, for at most this many frames.
inline constexpr std::uint32_t kScreenshotMaxSettleFrames = 600;

// One frame of the run; does nothing unless `smoke.smoke_dir` is set. A
// screenshot or export that cannot be written is reported on standard error.
void drive_screenshot_mode(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
