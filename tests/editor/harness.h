// A whole editor without a window: a real toolkit context (its font atlas
// built on the CPU, a fixed display size), a fake host, and frames run on demand.
// Each test makes its own, so no state leaks from one test to the next.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <imgui.h>

#include "editor/editor_app.h"
#include "editor/fake_host.h"
#include "platform/runner.h"

namespace vantrelo::testing {

class HeadlessEditor {
  public:
    explicit HeadlessEditor(std::optional<std::filesystem::path> smoke_dir = std::nullopt,
                            ImVec2 display = ImVec2(1440, 900));
    ~HeadlessEditor();
    HeadlessEditor(const HeadlessEditor&) = delete;
    HeadlessEditor& operator=(const HeadlessEditor&) = delete;

    EditorApp& app() { return *app_; }
    FakeHost& host() { return host_; }
    ImGuiContext* context() { return context_; }

    // Runs one editor frame over `input` and returns what it asked of the window.
    platform::Frame frame(platform::FrameInput input = {});
    // Runs `count` frames without input.
    void frames(int count);
    // Frames until the background renders have delivered and uploaded
    // everything asked for; false when they never settle.
    bool settle_pictures();
    // Runs one frame of `content` alone inside a window, and returns the text it
    // drew: every label, button and radio button (shown "(x)" when chosen, "( )"
    // when not), as the toolkit logs it.
    std::string content_text(const std::function<void()>& content);

    // Where the window with this name (or "###id") was last drawn, if it was.
    struct WindowRect {
        ImVec2 min;
        ImVec2 max;
    };
    std::optional<WindowRect> window_rect(const char* name);

    // Pointer and keyboard input for the next frame, as the toolkit's backend feeds it.
    void move_mouse(ImVec2 position);
    void press_mouse(int button = 0);
    void release_mouse(int button = 0);
    // Clicks at `position`: press in one frame, release in the next.
    void click(ImVec2 position, int button = 0);
    void type_text(const char* utf8);

    // A key as the runner queues it, and as the toolkit's widgets see it: the
    // key is held for the next frame (press) and let go after it.
    static platform::FrameInput key_input(platform::Key key, platform::Modifiers modifiers = {});
    // Runs one frame with `key` pressed for the shortcuts and the widgets alike, then lets it go.
    platform::Frame press_key(platform::Key key, platform::Modifiers modifiers = {});
    // The toolkit's held-key table, as the backend writes it (GLFW key codes).
    void set_toolkit_key(int glfw_key, bool down);

  private:
    FakeHost host_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<EditorApp> app_;
};

}  // namespace vantrelo::testing
