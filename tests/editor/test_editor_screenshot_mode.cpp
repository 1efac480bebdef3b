// The scripted screenshot run, frame by frame with made-up screenshots.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/editor_app.h"
#include "editor/fake_host.h"
#include "editor/screenshot_mode.h"
#include "platform/png_image.h"
#include "vantrelo/model.h"

namespace vantrelo {
namespace {

namespace fs = std::filesystem;

// Drives the screenshot run without a window or renderer, by calling its per-frame step directly.
// Idle frames count down until the run asks for a screenshot; a made-up image is then delivered in
// the next frame's input, upon which the run writes a file and sets up the next editor state. The
// tests follow that loop to the closing command and also try a short image, pictures that are late
// and a folder that can't be made. Each delivery should follow a request, because the frame counts
// checked here start over from it.
RgbaImage image(std::uint32_t width, std::uint32_t height) {
    RgbaImage out{width, height, {}};
    for (std::uint32_t i = 0; i < width * height; ++i)
        out.pixels.insert(out.pixels.end(), {200, 10, 30, 255});
    return out;
}

// Gives nothing both for a file that can't be opened and for one that doesn't decode, so a
// caller's single check covers both.
std::optional<RgbaImage> read_png(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    // A read of 0 bytes ends the loop, at the end of the file or on an error; a truncated read
    // then fails in the decoder.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    auto decoded = platform::decode_png_rgba(bytes);
    if (!decoded) return std::nullopt;
    return *decoded;
}

class ScreenshotRun : public ::testing::Test {
  protected:
    void SetUp() override { context_ = ImGui::CreateContext(); }
    void TearDown() override {
        // The app was made with this context, so it goes first.
        app_.reset();
        ImGui::DestroyContext(context_);
    }
    EditorApp& start(const fs::path& folder) {
        // Passing a folder is what switches the run on; OffWithoutAFolder passes none.
        app_ = editor_app_new(context_, fake_host_, folder);
        return *app_;
    }
    // One frame without a screenshot; returns whether it asked for one.
    bool idle_frame() {
        platform::Frame frame;
        drive_screenshot_mode(*app_, frame);
        // Checked in every idle frame: the run may command the close just in a frame that delivers
        // a screenshot.
        EXPECT_FALSE(frame.close_commanded());
        return frame.screenshot_requested();
    }
    // Frames until the run asks for a screenshot; returns how many it took.
    int frames_until_request() {
        // The limit keeps a run that never asks from hanging the test. The -1 then fails the
        // caller's comparison with 5.
        for (int n = 1; n <= 20; ++n) {
            if (idle_frame()) return n;
        }
        return -1;
    }
    // Plays the frame after a request, in which the finished screenshot arrives. The frame is
    // handed back so that the caller can look at the commands left in it.
    platform::Frame deliver(RgbaImage shot) {
        platform::FrameInput input;
        input.screenshot = std::move(shot);
        platform::Frame frame(std::move(input));
        drive_screenshot_mode(*app_, frame);
        return frame;
    }
    // Removes the folder without making it again, so the run has to create it before writing.
    static fs::path fresh_folder(const char* name) {
        const fs::path folder = fs::path(VANTRELO_TEST_OUTPUT_DIR) / name;
        fs::remove_all(folder);
        return folder;
    }

    ImGuiContext* context_ = nullptr;
    testing::FakeHost fake_host_;
    std::unique_ptr<EditorApp> app_;
};

// Compares the whole colour table byte for byte, so one differing entry is enough to fail.
bool same_colours(const ImGuiStyle& a, const ImGuiStyle& b) {
    return std::memcmp(a.Colors, b.Colors, sizeof a.Colors) == 0;
}

TEST_F(ScreenshotRun, WalksThroughEveryStateAndCloses) {
    const fs::path folder = fresh_folder("screenshot_run");
    EditorApp& app = start(folder);
    const ComicPage& first_page = app.document.project.pages.front();
    std::optional<Uuid> first_balloon;
    for (const ComicElement& e : first_page.elements) {
        if (e.kind == ElementKind::Balloon) {
            first_balloon = e.id;
            break;
        }
    }
    ASSERT_TRUE(first_balloon);
    app.document.dirty = true;  // closing must not wait for the unsaved-changes prompt

    // The first request goes out in the fifth frame, and only once.
    EXPECT_EQ(frames_until_request(), 5);
    EXPECT_TRUE(app.smoke.smoke_shot_requested);
    EXPECT_FALSE(idle_frame());
    EXPECT_FALSE(idle_frame());

    deliver(image(6, 4));
    EXPECT_EQ(app.smoke.smoke_step, 1u);
    // Four frames are waited out and the fifth asks, which is why each round below takes 5.
    EXPECT_EQ(app.smoke.smoke_delay_frames, 4u);
    EXPECT_FALSE(app.smoke.smoke_shot_requested);
    // The next state is set up in the same frame that takes the previous screenshot, leaving the
    // waiting frames to draw it.
    EXPECT_TRUE(app.chooser.show_template_chooser);
    EXPECT_FALSE(app.library.show_asset_library);

    EXPECT_EQ(frames_until_request(), 5);
    deliver(image(6, 4));
    EXPECT_FALSE(app.chooser.show_template_chooser);
    EXPECT_TRUE(app.library.show_asset_library);

    EXPECT_EQ(frames_until_request(), 5);
    deliver(image(6, 4));
    EXPECT_FALSE(app.library.show_asset_library);
    EXPECT_TRUE(app.chinese_ui);
    EXPECT_TRUE(app.appearance.dark_theme);
    EXPECT_EQ(app.appearance.palette, dark_palette());
    EXPECT_TRUE(same_colours(ImGui::GetStyle(), theme_visuals(true, dark_palette())));
    EXPECT_EQ(app.selection.selected_element(), first_balloon);

    EXPECT_EQ(frames_until_request(), 5);
    deliver(image(6, 4));
    EXPECT_FALSE(app.chinese_ui);
    EXPECT_FALSE(app.appearance.dark_theme);
    EXPECT_EQ(app.appearance.palette, light_palette());
    EXPECT_TRUE(same_colours(ImGui::GetStyle(), theme_visuals(false, light_palette())));
    EXPECT_FALSE(app.selection.selected_element());
    EXPECT_TRUE(app.export_window.show_export_window);
    // The first page alone at 150 DPI: 792 x 612 points become 1650 x 1275 pixels, one file
    // without a page number although the document has two pages.
    const auto exported = read_png(folder / kScreenshotExportFile);
    // A point is 1/72 inch, so 792 * 150 / 72 = 1650 and 612 * 150 / 72 = 1275.
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->width, 1650u);
    EXPECT_EQ(exported->height, 1275u);
    EXPECT_FALSE(fs::exists(folder / "07_windows_exported_comic-page-1.png"));
    // The export made by the run leaves no message in the status line, where it would show up in
    // the next screenshot.
    EXPECT_FALSE(app.document.status);

    EXPECT_EQ(frames_until_request(), 5);
    const platform::Frame last = deliver(image(6, 4));
    EXPECT_FALSE(app.export_window.show_export_window);
    EXPECT_FALSE(app.document.dirty);
    EXPECT_TRUE(app.prompt.allow_close);
    EXPECT_TRUE(last.close_commanded());
    // One step for each delivered screenshot, five in all.
    EXPECT_EQ(app.smoke.smoke_step, 5u);

    for (const std::string_view name : kScreenshotFiles) {
        SCOPED_TRACE(name);
        const auto shot = read_png(folder / name);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, 6u);
        EXPECT_EQ(shot->height, 4u);
        EXPECT_EQ(shot->pixels, image(6, 4).pixels);
    }
}

TEST_F(ScreenshotRun, AShortScreenshotIsNotWrittenAndTheRunGoesOn) {
    const fs::path folder = fresh_folder("screenshot_run_short");
    start(folder);
    frames_until_request();
    RgbaImage shot = image(6, 4);
    // One byte short: 6 * 4 * 4 = 96 are needed and 95 are there.
    shot.pixels.resize(6 * 4 * 4 - 1);
    ::testing::internal::CaptureStderr();
    deliver(std::move(shot));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(folder / kScreenshotFiles[0]));
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
    EXPECT_NE(said.find(std::string(kScreenshotFiles[0])), std::string::npos) << said;
    // The step still advances and the template chooser opens, just as after a screenshot that was
    // written.
    EXPECT_EQ(app_->smoke.smoke_step, 1u);
    EXPECT_TRUE(app_->chooser.show_template_chooser);
}

// Pictures still on their way hold the request back, so the screenshot shows
// the canvas and the page list finished; a picture that never comes does not
// stop the run.
TEST_F(ScreenshotRun, WaitsForPicturesBeingMade) {
    start(fresh_folder("screenshot_run_settle"));
    // An empty entry in the queue of arrived pictures is enough to count as work still pending.
    // Nothing takes it out here, because these frames draw no editor.
    app_->caches.arrived.emplace_back();
    for (int n = 0; n < 40; ++n) ASSERT_FALSE(idle_frame()) << n;
    app_->caches.arrived.clear();
    // The four waiting frames were used up during the 40 above, so the request comes at once when
    // the queue is empty.
    EXPECT_TRUE(idle_frame());
    deliver(image(2, 2));

    app_->caches.arrived.emplace_back();
    int frames = 0;
    while (!idle_frame() && frames < 1000) ++frames;
    // Counts the frames that did not ask: the 4 of the normal delay, then the longest wait allowed
    // for pictures. The frame after them asks although the entry is still there.
    EXPECT_EQ(frames, 4 + int(kScreenshotMaxSettleFrames));
    deliver(image(2, 2));
    // The count starts over, so the next state gets its full waiting time again.
    EXPECT_EQ(app_->smoke.smoke_settle_frames, 0u);
}

TEST_F(ScreenshotRun, AnUnwritableFolderStillRunsToTheEnd) {
    const fs::path base = fresh_folder("screenshot_run_blocked");
    fs::create_directories(base);
    // An ordinary file stands where the run needs a parent folder, so creating "shots" below it
    // fails whatever the user's permissions are.
    const fs::path blocker = base / "file";
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    start(blocker / "shots");

    bool closed = false;
    ::testing::internal::CaptureStderr();
    for (int shot = 0; shot < 5; ++shot) {
        // Failed writes must not change the rhythm of the run.
        ASSERT_EQ(frames_until_request(), 5);
        closed = deliver(image(2, 2)).close_commanded();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(app_->prompt.allow_close);
    // One line for each screenshot and one for the export, each naming its file.
    EXPECT_EQ(std::ranges::count(said, '\n'), 6) << said;
    for (const std::string_view name : kScreenshotFiles)
        EXPECT_NE(said.find(std::string(name)), std::string::npos) << name;
    EXPECT_NE(said.find(std::string(kScreenshotExportFile)), std::string::npos) << said;
}

TEST_F(ScreenshotRun, OffWithoutAFolder) {
    app_ = editor_app_new(context_, fake_host_, std::nullopt);
    for (int n = 0; n < 10; ++n) EXPECT_FALSE(idle_frame());
    // Even a screenshot that arrives unasked must not start the run.
    deliver(image(2, 2));
    EXPECT_EQ(app_->smoke.smoke_step, 0u);
    EXPECT_FALSE(app_->chooser.show_template_chooser);
}

}  // namespace
}  // namespace vantrelo
