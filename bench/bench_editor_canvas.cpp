// Frame times of the canvas and the page list in a real OpenGL window (run
// under Xvfb): dragging a balloon on the sample page, then a document of 50
// pages with 100 photos of 12 MP opened, left idle, dragged on and paged
// through. Prints the median and worst CPU time of a frame (update, draw-data
// build and GL submission) and the first frame after the open.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/bench_editor_canvas
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/photo_fixtures.h"
#include "editor/canvas/viewport.h"
#include "editor/editor_app.h"
#include "editor/panels/panel_layout.h"
#include "platform/native_host.h"
#include "platform/texture.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace vantrelo;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Window {
    GLFWwindow* window = nullptr;
    ImGuiContext* context = nullptr;
};

// The editor's own share of the last frame (update and draw-data build), without the GL submission.
double g_editor_ms = 0;
// run_frame appends each editor time here while this is non-null. It points at a caller's local
// vector, so whoever sets it must put it back to null before that vector goes out of scope.
std::vector<double>* g_editor_times = nullptr;

// One editor frame with the given pointer; returns its CPU time in ms.
double run_frame(EditorApp& app, ImVec2 mouse, bool down) {
    const auto start = Clock::now();
    ImGuiIO& io = ImGui::GetIO();
    // No ImGui platform backend is initialised in this benchmark, so display size, time step and
    // pointer are fed in by hand. The fixed 1/60 s step keeps ImGui's clock independent of how
    // long a frame really takes.
    io.DisplaySize = ImVec2(1440, 900);
    io.DeltaTime = 1.0f / 60.0f;
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    platform::Frame frame(platform::FrameInput{}, ImGui::GetCurrentContext());
    update(app, frame);
    ImGui::Render();
    // Read after Render has built the draw lists and before any of them goes to GL, which is what
    // separates the editor's share from the returned total.
    g_editor_ms = ms_since(start);
    if (g_editor_times) g_editor_times->push_back(g_editor_ms);
    glViewport(0, 0, 1440, 900);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Comes after the draw data is submitted, because that data may still refer to a texture
    // released during this update.
    platform::delete_released_textures();
    // Blocks until GL has carried out the commands, so the returned time covers the drawing itself
    // and not just queueing it.
    glFinish();
    return ms_since(start);
}

struct Stats {
    double median = 0, worst = 0;
};

Stats stats_of(std::vector<double> t) {
    // back() and the middle index need at least one sample; an empty list gives zeros instead. For
    // an even count the median is the upper of the two middle values: 240 samples give index 120.
    if (t.empty()) return {};
    std::ranges::sort(t);
    return {t[t.size() / 2], t.back()};
}

// Works out the canvas area from the panel state for the 1440 x 900 display that run_frame sets.
// Both sizes must change together, or the pointer positions derived from this would miss their
// elements.
ScreenRect canvas_rect(EditorApp& app) {
    const float bottom = 900 - kStatusBarHeight - (app.panels.show_shelf ? kShelfHeight : 0);
    return {ImVec2(app.panels.left_width, kTopBarHeight), ImVec2(1440 - app.panels.right_width, bottom)};
}

ImVec2 centre_on_screen(EditorApp& app, const ComicElement& e) {
    // Uses the zoom and pan of this moment, so the point is stale once the view changes. There
    // must be a current page, since it is dereferenced unchecked.
    const ImVec2 origin =
        page_origin_on_screen(canvas_rect(app), *app.current_page(), app.canvas.zoom, app.canvas.pan);
    return element_screen_frame(e, origin, app.canvas.zoom).center();
}

// Presses at `at`, drags around for `frames` frames, releases.
Stats drag_from(EditorApp& app, ImVec2 at, int frames, Stats* editor_only) {
    // One frame hovers over the target before the button goes down. Neither this frame nor the
    // press is counted in the statistics.
    run_frame(app, at, false);
    run_frame(app, at, true);
    std::vector<double> times, editor;
    g_editor_times = &editor;
    // The pointer runs one figure of eight, 60 px to each side and 40 px up and down, shifted by 8
    // px. With 240 frames, i = 30 gives t = pi/4, so the pointer is about 50 px right of and 48 px
    // below `at`.
    for (int i = 1; i <= frames; ++i) {
        const float t = float(i) / float(frames) * 6.2831853f;
        times.push_back(
            run_frame(app, ImVec2(at.x + 60 * std::sin(t) + 8, at.y + 40 * std::sin(2 * t) + 8), true));
    }
    // Cleared before the release frame, so that frame stays out of the samples and the global
    // doesn't outlive `editor`.
    g_editor_times = nullptr;
    run_frame(app, at, false);
    *editor_only = stats_of(editor);
    return stats_of(times);
}

Stats drag(EditorApp& app, const ComicElement& e, int frames, Stats* editor_only) {
    return drag_from(app, centre_on_screen(app, e), frames, editor_only);
}

// The selected element's bottom-right resize handle on screen.
ImVec2 corner_on_screen(EditorApp& app, const ComicElement& e) {
    const ImVec2 origin =
        page_origin_on_screen(canvas_rect(app), *app.current_page(), app.canvas.zoom, app.canvas.pan);
    return element_screen_frame(e, origin, app.canvas.zoom).max;
}

std::size_t resident_mib() {
    std::ifstream status("/proc/self/status");
    // The kernel gives the value in kB. substr(6) drops "VmRSS:", and stoul skips the blanks and
    // stops at the unit, so "VmRSS:  204800 kB" gives 200. Without such a line the result is 0.
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) / 1024;
    }
    return 0;
}

std::size_t cache_mib(const TextureCaches& c) {
    std::size_t bytes = 0;
    // Estimates from the dimensions at 4 bytes a pixel, not from what the driver allocates: a 4000
    // x 3000 texture counts as 48,000,000 bytes, about 45 MiB. Entries without a texture add
    // nothing.
    auto add = [&](const auto& map) {
        for (const auto& [id, entry] : map) {
            if (entry.texture) bytes += std::size_t(entry.texture->width()) * entry.texture->height() * 4;
        }
    };
    add(c.photo_textures);
    add(c.artwork_textures);
    add(c.background_textures);
    add(c.thumbnail_textures);
    return bytes >> 20;
}

// A 4000 x 3000 photo with enough detail for a realistic JPEG.
std::vector<std::uint8_t> photo_12mp(int seed) {
    const std::uint32_t w = 4000, h = 3000;
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    // The xorshift below would stay at zero forever if it started there; this constant plus a
    // small seed is non-zero and gives each photo its own noise.
    std::uint32_t noise = 2463534242u + std::uint32_t(seed);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            std::uint8_t* p = &rgb[(std::size_t(y) * w + x) * 3];
            p[0] = std::uint8_t((x * 255 / w + seed * 40 + (noise & 15)) & 255);
            // A vertical gradient plus 60 on alternate cells of a 97 x 89 checkerboard. Values
            // past 255 wrap: in the last row 254 + 60 = 314 becomes 58, which adds hard edges.
            p[1] = std::uint8_t((y * 255 / h + ((x / 97 + y / 89) & 1) * 60) & 255);
            p[2] = std::uint8_t(((x ^ y) >> 4) + (noise >> 28));
        }
    }
    return fixtures::encode_jpeg(rgb.data(), w, h, 88, false);
}

ComicProject big_document() {
    std::vector<std::vector<std::uint8_t>> photos;
    // Just four images are encoded, and the pages take turns with them: page 1 gets photos 2 and
    // 3, page 2 gets photos 0 and 1.
    for (int i = 0; i < 4; ++i) photos.push_back(photo_12mp(i));
    ComicProject project;
    project.title = "Bench";
    for (std::uint32_t n = 1; n <= 50; ++n) {
        ComicPage page = new_page(n);
        for (int k = 0; k < 2; ++k) {
            ComicElement panel = new_element(ElementKind::Panel, 306, 200 + 400 * k);
            // Replaces the frame made by new_element. The two panels span y 40 to 380 and 410 to
            // 750, so they don't overlap.
            panel.frame = {{40, 40 + 370.0 * k}, {532, 340}};
            // A buffer of its own for every photo, as 100 different files would have.
            attach_element_photo(panel, std::vector<std::uint8_t>(photos[(n * 2 + k) % photos.size()]));
            page.elements.push_back(std::move(panel));
        }
        ComicElement balloon = new_element(ElementKind::Balloon, 200, 150);
        balloon.text = "Page " + std::to_string(n);
        // Added after both panels, which makes it element 2; main picks the photo panel and the
        // balloon by these positions.
        page.elements.push_back(std::move(balloon));
        project.pages.push_back(std::move(page));
    }
    return project;
}

void report(const char* what, const Stats& frame, const Stats& editor) {
    std::printf("%s: frame median %.2f ms, worst %.2f ms (editor alone: median %.2f, worst %.2f)\n", what,
                frame.median, frame.worst, editor.median, editor.worst);
}

// Draws idle frames until no texture work is pending. `worst` is only ever raised, so the caller's
// starting value counts too, while `elapsed` is wall time with the sleeps included.
void settle(EditorApp& app, double& worst, double& elapsed) {
    const auto start = Clock::now();
    // At least three frames run even if nothing is pending yet, since drawing a frame can itself
    // bring up new work. The cap ends the loop if the work never finishes.
    for (int i = 0; i < 100000 && (texture_work_pending(app.caches) || i < 3); ++i) {
        worst = std::max(worst, run_frame(app, ImVec2(-1, -1), false));
        // Paces the loop like a display and leaves time for background work; the sleep lies
        // outside the time run_frame measures.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    elapsed = ms_since(start);
}

}  // namespace

int main() {
    if (!glfwInit()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(1440, 900, "bench", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "no OpenGL 3.3 window\n");
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    ImGuiContext* context = ImGui::CreateContext();
    // No layout file is read or written, so an earlier run can't influence this one.
    ImGui::GetIO().IniFilename = nullptr;
    platform::NativeHost host;
    auto app = editor_app_new(context, host, std::nullopt);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    // The sample page.
    double worst = 0, elapsed = 0;
    run_frame(*app, ImVec2(-1, -1), false);
    settle(*app, worst, elapsed);
    // Points into the live document, not at a copy, so the resize further down finds the corner
    // where the drag left it. It holds only while the page's elements stay in place.
    const ComicElement* balloon = nullptr;
    for (const ComicElement& e : app->current_page()->elements) {
        if (e.kind == ElementKind::Balloon) {
            balloon = &e;
            break;
        }
    }
    Stats editor;
    const Stats sample = drag(*app, *balloon, 240, &editor);
    report("sample page, dragging a balloon", sample, editor);
    // Selected by the drag; now its corner: the preview is rendered again every frame.
    for (int i = 0; i < 30; ++i) run_frame(*app, ImVec2(-1, -1), false);
    const Stats resize = drag_from(*app, corner_on_screen(*app, *balloon), 120, &editor);
    report("sample page, resizing a balloon from its corner", resize, editor);

    // The big document, opened as Open does.
    const auto build_start = Clock::now();
    ComicProject big = big_document();
    std::printf("(document of 50 pages, 100 photos of 12 MP built in %.0f ms)\n", ms_since(build_start));
    // Replaces the sample document, so `balloon` must not be used from here on.
    app->document.project = std::move(big);
    app->selection = PageSelection{};
    app->invalidated.drop_document_textures = true;
    // The counter runs for the life of the cache, so each report subtracts a value taken
    // beforehand.
    const int thumbnails_at_open = app->caches.renders.thumbnails_rendered();
    const double first = run_frame(*app, ImVec2(-1, -1), false);
    // Starts from the opening frame, so the worst loading frame printed can't be lower than the
    // first.
    double worst_loading = first;
    settle(*app, worst_loading, elapsed);
    std::printf(
        "50-page document: first frame after the open %.1f ms; worst frame while loading %.1f ms; "
        "all thumbnails and the first page's photos after %.0f ms; thumbnails rendered %d\n",
        first, worst_loading, elapsed, app->caches.renders.thumbnails_rendered() - thumbnails_at_open);

    std::vector<double> idle, idle_editor;
    // The same 200 frames fill both lists: run_frame returns the full time and appends the
    // editor's share through the global.
    g_editor_times = &idle_editor;
    for (int i = 0; i < 200; ++i) idle.push_back(run_frame(*app, ImVec2(-1, -1), false));
    g_editor_times = nullptr;
    report("50-page document, idle redraw", stats_of(idle), stats_of(idle_editor));

    const ComicElement& photo_panel = app->current_page()->elements[0];
    const Stats photo_drag = drag(*app, photo_panel, 240, &editor);
    report("50-page document, dragging a 12 MP photo panel", photo_drag, editor);
    const ComicElement& page_balloon = app->current_page()->elements[2];
    const Stats balloon_drag = drag(*app, page_balloon, 240, &editor);
    report("50-page document, dragging a balloon", balloon_drag, editor);
    // Lets work caused by the drags finish before the thumbnail count is taken, so it isn't blamed
    // on the paging.
    settle(*app, worst, elapsed);

    const int thumbnails_before = app->caches.renders.thumbnails_rendered();
    double worst_switch = 0;
    // Page 0 is already on screen and loaded, so the loop makes 49 switches. The frame right after
    // a switch and the settling frames both count towards the worst.
    for (std::size_t page = 1; page < app->document.project.pages.size(); ++page) {
        app->selection.current_page = page;
        worst_switch = std::max(worst_switch, run_frame(*app, ImVec2(-1, -1), false));
        double w = 0, e = 0;
        settle(*app, w, e);
        worst_switch = std::max(worst_switch, w);
    }
    std::printf("paging through all 50 pages: worst frame %.1f ms; thumbnails rendered again: %d\n",
                worst_switch, app->caches.renders.thumbnails_rendered() - thumbnails_before);
    // The total covers four caches while the budget applies to one kind, so the first figure may
    // exceed the second.
    std::printf(
        "texture caches %zu MiB after visiting every page (budget %zu MiB a kind); resident %zu MiB\n",
        cache_mib(app->caches), kTextureBudgetBytes >> 20, resident_mib());

    // The editor goes first, while the ImGui context and the GL context it works with still exist.
    // The renderer backend then needs both for its own shutdown, so the window is destroyed last.
    app.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
