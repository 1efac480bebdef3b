// The window runner: one GLFW window with an OpenGL 3.3 core context and a Dear
// ImGui context, driven by events. It owns the main loop and calls the
// application's update once per frame; the application talks back through the
// commands of `Frame` (title, close, cancel close, screenshot, repaint later).
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrelo/raster.h"

struct ImGuiContext;

namespace vantrelo::platform {

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    int min_width = 0;
    int min_height = 0;
    // Straight RGBA; the window keeps the system's icon when absent.
    std::optional<RgbaImage> icon;
    // Draw every frame instead of waiting for input (the scripted screenshot run).
    bool continuous = false;
};

// Keys the editor's shortcuts look at. ImGui 1.86 names only a few letters, so
// the runner keeps its own set, fed straight from GLFW.
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Left,
    Right,
    Up,
    Down,
    Delete,
    Backspace,
    Enter,
    Escape,
    Tab,
    Space,
    Home,
    End,
    PageUp,
    PageDown,
};

struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    bool operator==(const Modifiers&) const = default;
};

// One key press or auto-repeat, in arrival order. Releases are not queued: a
// press and its release within one frame still show up as the press.
struct KeyEvent {
    Key key = Key::Unknown;
    Modifiers modifiers;
    bool repeat = false;
    bool consumed = false;
    // The key's code in the toolkit's key table (its position), when the event
    // came from the window; the letter in `key` follows the user's layout.
    int toolkit_key = -1;
};

// A file dropped on the window, with the pointer position in window points.
struct DroppedFile {
    std::string path;
    float x = 0;
    float y = 0;
};

// What arrived since the previous frame.
struct FrameInput {
    // The window was asked to close (by the user or by `Frame::close`).
    bool close_requested = false;
    std::vector<KeyEvent> keys;
    std::vector<DroppedFile> dropped_files;
    // Files dragged over the window and not yet dropped. GLFW 3.3 does not
    // report a drag in progress, so this stays false on every system for now.
    bool files_hovering = false;
    // The answer to a screenshot request made in the previous frame: the
    // pixels of the frame drawn then, straight RGBA from the top row.
    std::optional<RgbaImage> screenshot;
};

// The per-frame view of the runner the application's update receives.
class Frame {
  public:
    Frame() = default;
    // A frame over given input, as the runner makes one (tests make their own).
    explicit Frame(FrameInput input, ImGuiContext* imgui = nullptr)
        : input_(std::move(input)), imgui_(imgui) {}

    const FrameInput& input() const { return input_; }
    ImGuiContext* imgui() const { return imgui_; }

    // Whether any key event this frame matches and is not yet consumed.
    bool key_pressed(Key key) const;
    // Consumes every matching press of `key` whose Ctrl state is set and
    // returns whether there was one; widgets then do not see the key this frame.
    bool consume_ctrl_shortcut(Key key);
    // Counts the presses (auto-repeat included) of `key` this frame.
    int count_presses(Key key) const;

    // Sends the window a new title.
    void set_title(std::string_view title);
    // Lets the window stay open despite this frame's close request.
    void cancel_close();
    // Asks the window to close; the request arrives in the next frame's input.
    void close();
    // Asks for the pixels of this frame; they arrive in the next frame's input.
    void request_screenshot();
    // Asks for another frame after `delay` even when no input arrives.
    void request_repaint_after(std::chrono::milliseconds delay);
    void request_repaint() { request_repaint_after(std::chrono::milliseconds(0)); }

    // What the application asked for this frame.
    const std::optional<std::string>& requested_title() const { return new_title_; }
    bool close_cancelled() const { return cancel_close_; }
    bool close_commanded() const { return close_; }
    bool screenshot_requested() const { return screenshot_; }
    std::optional<std::chrono::milliseconds> repaint_requested_after() const { return repaint_after_; }

  private:
    friend class Runner;
    FrameInput input_;
    ImGuiContext* imgui_ = nullptr;
    std::optional<std::string> new_title_;
    bool cancel_close_ = false;
    bool close_ = false;
    bool screenshot_ = false;
    std::optional<std::chrono::milliseconds> repaint_after_;
};

// The application object the runner drives.
class App {
  public:
    virtual ~App() = default;
    virtual void update(Frame& frame) = 0;
};

// Handed to the creator once, before the first frame, with the toolkit context current.
struct CreationContext {
    ImGuiContext* imgui = nullptr;
};

using AppCreator = std::function<std::unique_ptr<App>(CreationContext&)>;

// Opens the window and runs until it closes. Fails when there is no display,
// no OpenGL 3.3 context or the toolkit cannot start.
std::expected<void, std::string> run_native(std::string_view app_name, const WindowOptions& options,
                                            const AppCreator& create);

}  // namespace vantrelo::platform
