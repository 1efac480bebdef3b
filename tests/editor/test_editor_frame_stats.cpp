// The frame figures of test runs: the longest frame, less the time a file
// dialog was open in it, reported once when the toolkit context ends.
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include "editor/frame_stats.h"
#include "editor/host.h"

namespace vantrelo {
namespace {

using namespace std::chrono_literals;

// A host whose open dialog takes a while to answer, as a person would.
class SlowDialogs final : public EditorHost {
  public:
    std::expected<TextureHandle, std::string> upload_texture(const RgbaImage&) override {
        return std::unexpected("no textures here");
    }
    std::expected<std::thread, std::string> start_thread(std::function<void()>) override {
        return std::unexpected("no threads here");
    }
    std::expected<void, std::string> open_with_system(const std::filesystem::path&) override { return {}; }
    DialogAnswer open_file_dialog(const FileFilter&) override {
        // Longer than the 250 ms limit checked below, so a figure that still counted the dialog
        // would fail the test.
        std::this_thread::sleep_for(300ms);
        return std::optional<std::filesystem::path>();
    }
    DialogAnswer save_file_dialog(const std::string&, const FileFilter&) override {
        return std::optional<std::filesystem::path>();
    }
};

TEST(FrameStats, TheLongestFrameLeavesOutTimeInDialogs) {
    ::setenv("VANTRELO_FRAME_STATS", "1", 1);
    SlowDialogs slow;
    // The environment variable has to be set before this call, which returns a different host when
    // figures are wanted.
    EditorHost& host = frame_stats_host(slow);
    EXPECT_NE(&host, &slow);

    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(640, 480);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Builds the font atlas, which NewFrame requires when no renderer backend has done it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    install_frame_stats(context);
    for (int n = 0; n < 3; ++n) {
        ImGui::NewFrame();
        // Goes through the returned host and not through slow, as only a call on that one can be
        // timed and taken off the frame.
        if (n == 1) (void)host.open_file_dialog(FileFilter{});
        // Makes the last frame the longest that counts: sleep_for never returns early, so it takes
        // at least 40 ms, while the dialog's frame drops to almost nothing once its 300 ms are
        // taken off.
        if (n == 2) std::this_thread::sleep_for(40ms);
        ImGui::Render();
    }
    ::testing::internal::CaptureStderr();
    // The report is written while the context is destroyed, so the capture has to surround this
    // call.
    ImGui::DestroyContext(context);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::unsetenv("VANTRELO_FRAME_STATS");

    std::smatch m;
    ASSERT_TRUE(std::regex_search(said, m, std::regex(R"(frame stats: (\d+) frames, longest ([\d.]+) ms)")))
        << said;
    EXPECT_EQ(m[1], "3");
    const double longest = std::stod(m[2]);
    EXPECT_GE(longest, 40.0);
    EXPECT_LT(longest, 250.0);
}

TEST(FrameStats, OffUnlessAskedFor) {
    ::unsetenv("VANTRELO_FRAME_STATS");
    SlowDialogs slow;
    // Without the variable the caller gets its own host back, with no layer in between.
    EXPECT_EQ(&frame_stats_host(slow), &slow);
    ImGuiContext* context = ImGui::CreateContext();
    install_frame_stats(context);
    ::testing::internal::CaptureStderr();
    ImGui::DestroyContext(context);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace vantrelo
