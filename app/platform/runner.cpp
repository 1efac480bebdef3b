/*
 * Runs one window from creation to teardown and sleeps between frames while nothing needs drawing.
 * GLFW callbacks gather input in the runner; the loop moves it into a frame, lets the application
 * update it, renders, and then carries out the commands left in that frame. Answers such as a
 * screenshot or a close request go into the pending input and so arrive one frame later. Setup
 * records each finished stage, so teardown can undo a partial start in reverse order.
 */
#include "platform/runner.h"
#include "platform/texture.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/startup_trace.h"
#include "platform/window_handle.h"

namespace vantrelo::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Returned by reference so that opening and shutting down can assign it. It is null outside that
// span, and current_glfw_window then returns null too.
GLFWwindow*& the_window() {
    static GLFWwindow* window = nullptr;
    return window;
}

// GLFW reports errors through a callback; the last one becomes the runner's error text.
std::string& last_glfw_error() {
    static std::string text;
    return text;
}

void on_glfw_error(int code, const char* description) {
    last_glfw_error() = description ? description : ("GLFW error " + std::to_string(code));
}

// Appends the last recorded GLFW error when there is one, giving "what: reason"; otherwise the
// text is `what` alone.
std::string glfw_failure(std::string_view what) {
    std::string text(what);
    if (!last_glfw_error().empty()) text += ": " + last_glfw_error();
    return text;
}

}  // namespace

// State shared between the loop and the GLFW callbacks of its one window.
class Runner {
  public:
    GLFWwindow* window = nullptr;
    ImGuiContext* imgui = nullptr;
    // Each flag is set right after its stage succeeds, so shutdown skips stages that were never
    // reached.
    bool glfw_ready = false;
    bool imgui_glfw_ready = false;
    bool imgui_gl_ready = false;
    std::unique_ptr<App> app;

    // Input collected by the callbacks for the next frame.
    FrameInput pending;
    // Something happened that the next frame must show.
    bool woken = false;
    KeyLatch latch;

    // Covers the early returns and exceptions in run_native. After an explicit shutdown this
    // second call finds everything null or false and does no further teardown.
    ~Runner() { shutdown(); }

    void shutdown() {
        // The application may own textures: drop it while the GL context is current.
        app.reset();
        // Dropping the application may have queued textures, and no later frame will delete them.
        // This must come before the window goes, since its GL context goes with it.
        if (window) delete_released_textures();
        // The renderer and window backends keep their state in the ImGui context and use the
        // window, so they stop before either is destroyed.
        if (imgui_gl_ready) ImGui_ImplOpenGL3_Shutdown();
        if (imgui_glfw_ready) ImGui_ImplGlfw_Shutdown();
        imgui_gl_ready = imgui_glfw_ready = false;
        if (imgui) ImGui::DestroyContext(imgui);
        imgui = nullptr;
        if (window) glfwDestroyWindow(window);
        window = nullptr;
        the_window() = nullptr;
        if (glfw_ready) glfwTerminate();
        glfw_ready = false;
    }

    // Valid once open has set the window's user pointer, which it does before installing the
    // callbacks.
    static Runner& of(GLFWwindow* w) { return *static_cast<Runner*>(glfwGetWindowUserPointer(w)); }

    void install_callbacks();
    std::expected<void, std::string> open(std::string_view app_name, const WindowOptions& options);
    void run(const WindowOptions& options);
};

void Runner::install_callbacks() {
    // Installed before ImGui's, which chain to these: every kind of input wakes a frame.
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
        Runner& r = of(w);
        r.woken = true;
        // The latch hears of releases as well, and an auto-repeat counts as down. The event queue
        // below takes presses and repeats alone.
        r.latch.record(key, action != GLFW_RELEASE);
        if (action == GLFW_RELEASE) return;
        const Key k = key_from_glfw_on_layout(key, scancode);
        if (k == Key::Unknown) return;
        // The event keeps two codes: `k` follows the keyboard layout for shortcuts, while `key` is
        // the position the toolkit's table is indexed by.
        r.pending.keys.push_back(KeyEvent{k, modifiers_from_glfw(mods), action == GLFW_REPEAT, false, key});
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned) { of(w).woken = true; });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double, double) { of(w).woken = true; });
    glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int) { of(w).woken = true; });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int, int, int) { of(w).woken = true; });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double, double) { of(w).woken = true; });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int) { of(w).woken = true; });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { of(w).woken = true; });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { of(w).woken = true; });
    glfwSetWindowCloseCallback(window, [](GLFWwindow* w) {
        // The editor decides: the request goes into the next frame and the window stays for now.
        glfwSetWindowShouldClose(w, GLFW_FALSE);
        Runner& r = of(w);
        r.pending.close_requested = true;
        r.woken = true;
    });
    glfwSetDropCallback(window, [](GLFWwindow* w, int count, const char** paths) {
        Runner& r = of(w);
        double x = 0, y = 0;
        // The drop callback carries no position, so the pointer is asked for it; all files of one
        // drop share the same point.
        glfwGetCursorPos(w, &x, &y);
        for (int i = 0; i < count; ++i) {
            // GLFW's path strings last only for the callback, so each is copied into the event's
            // own string.
            if (paths[i]) r.pending.dropped_files.push_back(DroppedFile{paths[i], float(x), float(y)});
        }
        r.woken = true;
    });
}

std::expected<void, std::string> Runner::open(std::string_view app_name, const WindowOptions& options) {
    // GLFW allows this before glfwInit, and it has to come first for a failed init to leave its
    // reason in the error text.
    glfwSetErrorCallback(on_glfw_error);
    if (!glfwInit()) return std::unexpected(glfw_failure("cannot start the window system"));
    glfw_ready = true;
    trace_startup_step("window system");

    // Hints affect windows created afterwards, so they all precede glfwCreateWindow.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    const std::string class_name(app_name);
    std::string instance_name = class_name;
    // Lowers ASCII letters only, whatever the locale: 'A' (65) becomes 'a' (97), and the bytes of
    // multi-byte characters pass unchanged.
    std::ranges::transform(instance_name, instance_name.begin(),
                           [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    glfwWindowHintString(GLFW_X11_CLASS_NAME, class_name.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, instance_name.c_str());

    window = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!window) return std::unexpected(glfw_failure("cannot open the window"));
    glfwSetWindowUserPointer(window, this);
    the_window() = window;
    if (options.min_width > 0 || options.min_height > 0) {
        glfwSetWindowSizeLimits(window, options.min_width > 0 ? options.min_width : GLFW_DONT_CARE,
                                options.min_height > 0 ? options.min_height : GLFW_DONT_CARE, GLFW_DONT_CARE,
                                GLFW_DONT_CARE);
    }
    // An icon whose buffer does not match its size is skipped without an error; 32 x 32 needs
    // exactly 4096 bytes.
    if (options.icon && options.icon->width > 0 &&
        options.icon->pixels.size() == std::size_t(options.icon->width) * options.icon->height * 4) {
        GLFWimage image{int(options.icon->width), int(options.icon->height),
                        const_cast<unsigned char*>(options.icon->pixels.data())};
        glfwSetWindowIcon(window, 1, &image);
    }
    glfwMakeContextCurrent(window);
    // Acts on the current context, so it follows the line above. Buffer swaps then wait for the
    // display, which also paces continuous drawing.
    glfwSwapInterval(1);
    trace_startup_step("window");
    install_callbacks();

    IMGUI_CHECKVERSION();
    imgui = ImGui::CreateContext();
    if (!imgui) return std::unexpected("cannot create the user-interface context");
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is kept between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // `true` makes the backend install its own callbacks, which save and call those set by
    // install_callbacks.
    if (!ImGui_ImplGlfw_InitForOpenGL(window, true))
        return std::unexpected("cannot attach the toolkit to the window");
    imgui_glfw_ready = true;
    map_toolkit_letters_to_layout();
    if (!ImGui_ImplOpenGL3_Init("#version 330 core"))
        return std::unexpected("cannot start the OpenGL renderer");
    imgui_gl_ready = true;
    trace_startup_step("toolkit");
    return {};
}

// Each pass waits for a reason to draw, builds and shows one frame, then acts on what the frame
// asked for. It returns when a close request goes through a frame without being cancelled.
void Runner::run(const WindowOptions& options) {
    // When the next frame is due without input; `kNever` while none is asked for.
    constexpr Clock::time_point kNever = Clock::time_point::max();
    // Already due, so the first frame is drawn without waiting for input.
    Clock::time_point repaint_at = Clock::now();
    // The toolkit settles hover and click states one frame after the input that changed them.
    int settle_frames = 0;
    bool first_frame = true;
    for (;;) {
        // With a reason already at hand the loop must not block: events are polled and the frame
        // follows at once.
        const bool must_draw = options.continuous || woken || settle_frames > 0 || pending.close_requested ||
                               pending.screenshot.has_value();
        if (must_draw) {
            glfwPollEvents();
        } else if (repaint_at != kNever) {
            // Seconds until the deadline, 0.25 for one 250 ms ahead. Input ends the wait early; a
            // deadline already past gives zero or less, and polling replaces the wait.
            const auto wait = std::chrono::duration<double>(repaint_at - Clock::now()).count();
            if (wait > 0)
                glfwWaitEventsTimeout(wait);
            else
                glfwPollEvents();
        } else {
            glfwWaitEvents();
        }
        const auto now = Clock::now();
        const bool due = repaint_at <= now;
        // Asked again because the callbacks ran during the wait. A wake-up that set none of these
        // draws nothing and goes back to waiting.
        if (!(options.continuous || woken || settle_frames > 0 || pending.close_requested ||
              pending.screenshot.has_value() || due)) {
            continue;
        }
        // One input event gives three frames: its own, then two more as the count goes from 2 to 1
        // to 0.
        if (woken)
            settle_frames = 2;
        else if (settle_frames > 0)
            --settle_frames;
        // Cleared before the latch and the update run, so that a wake-up raised during this frame
        // leads to another one.
        woken = false;
        // The deadline is used up before update, which may ask for a new one.
        if (due) repaint_at = kNever;

        Frame frame;
        frame.imgui_ = imgui;
        // Leaves fresh, empty input behind; whatever is stored in `pending` from here on belongs
        // to the next frame.
        frame.input_ = std::exchange(pending, FrameInput{});

        {
            ImGuiIO& io = ImGui::GetIO();
            // Key changes the toolkit has not seen yet come one per frame.
            if (latch.apply(io.KeysDown, int(IM_ARRAYSIZE(io.KeysDown)))) woken = true;
            // Modifiers are read from the table after the latch has changed it, so they agree with
            // the keys this frame shows. NewFrame below reads both.
            io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
            io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
            io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
            io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        app->update(frame);
        ImGui::Render();

        // The size in pixels, which can differ from the window size on scaled displays.
        int fb_width = 0, fb_height = 0;
        glfwGetFramebufferSize(window, &fb_width, &fb_height);
        clear_framebuffer(fb_width, fb_height);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // After the draw data has been rendered, because it may refer to textures the application
        // dropped during update.
        delete_released_textures();
        // Read before the swap, after which the back buffer's content is undefined.
        if (frame.screenshot_) pending.screenshot = read_framebuffer_rgba(fb_width, fb_height);
        glfwSwapBuffers(window);

        if (first_frame) {
            first_frame = false;
            // The atlas now lives in a texture; its CPU copy is no longer needed.
            ImGui::GetIO().Fonts->ClearTexData();
#ifdef __GLIBC__
            // Hand the atlas build's scratch memory back to the system.
            malloc_trim(0);
#endif
            report_first_frame();
        }
        if (frame.new_title_) glfwSetWindowTitle(window, frame.new_title_->c_str());
        // Tested before the frame's own close command, so that command always gets a further frame
        // in which the application can still cancel.
        if (frame.input_.close_requested && !frame.cancel_close_) break;
        if (frame.close_) pending.close_requested = true;
        if (frame.repaint_after_) {
            const auto at = Clock::now() + *frame.repaint_after_;
            // The earlier deadline wins: with a frame due in 100 ms, a request for 500 ms changes
            // nothing.
            repaint_at = std::min(repaint_at, at);
        }
    }
}

GLFWwindow* current_glfw_window() {
    return the_window();
}

// Modifiers are not looked at, so Ctrl+S also counts as a press of S until it is consumed.
bool Frame::key_pressed(Key key) const {
    return std::ranges::any_of(input_.keys, [&](const KeyEvent& e) { return e.key == key && !e.consumed; });
}

int Frame::count_presses(Key key) const {
    return int(
        std::ranges::count_if(input_.keys, [&](const KeyEvent& e) { return e.key == key && !e.consumed; }));
}

bool Frame::consume_ctrl_shortcut(Key key) {
    bool found = false;
    for (KeyEvent& e : input_.keys) {
        // Only Ctrl is tested: Ctrl+Shift+S matches as well, so a caller that tells them apart
        // must look at the event's modifiers first. All matches are taken, so a press and its
        // repeat in one frame count as one shortcut.
        if (e.key == key && e.modifiers.ctrl && !e.consumed) {
            e.consumed = true;
            found = true;
        }
    }
    if (!found) return false;
    for (const KeyEvent& e : input_.keys) {
        if (e.key != key || !e.consumed) continue;
        // Events made without a window carry no toolkit code: their letter's position stands in.
        if (e.toolkit_key >= 0)
            hide_toolkit_key(e.toolkit_key);
        else
            hide_key_from_toolkit(key);
    }
    return true;
}

void Frame::set_title(std::string_view title) {
    new_title_ = std::string(title);
}
void Frame::cancel_close() {
    cancel_close_ = true;
}
void Frame::close() {
    close_ = true;
}
void Frame::request_screenshot() {
    screenshot_ = true;
}

void Frame::request_repaint_after(std::chrono::milliseconds delay) {
    // The shortest delay asked for in a frame is kept: 500 ms and then 100 ms gives 100 ms.
    if (!repaint_after_ || delay < *repaint_after_) repaint_after_ = delay;
}

std::expected<void, std::string> run_native(std::string_view app_name, const WindowOptions& options,
                                            const AppCreator& create) {
    // Declared outside the try block, so an exception from the application still ends in an
    // orderly teardown.
    Runner runner;
    if (auto opened = runner.open(app_name, options); !opened) return opened;
    try {
        CreationContext context{runner.imgui};
        runner.app = create(context);
        // A creator may return null to refuse; the loop calls the application without checking, so
        // it must not start then.
        if (!runner.app) return std::unexpected("the application could not be created");
        trace_startup_step("application");
        runner.run(options);
    } catch (const std::exception& e) {
        return std::unexpected(std::string("the application failed: ") + e.what());
    }
    runner.shutdown();
    return {};
}

}  // namespace vantrelo::platform
