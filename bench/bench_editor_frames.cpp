// Frames of the editor on the sample project in a real window (run it on a
// virtual display with Mesa's software GL: bench/editor_frames.sh). Reports,
// per frame, the editor's own CPU time (its update and the toolkit's draw
// lists) and the whole process's CPU time (GL rendering and swap included),
// median and worst, while the pointer sweeps over the window.
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <fmt/core.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "editor/editor_app.h"
#include "platform/framebuffer.h"
#include "platform/native_host.h"
#include "platform/texture.h"

namespace {

double cpu_ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void report(const char* what, std::vector<double> samples) {
    std::ranges::sort(samples);
    const double median = samples[samples.size() / 2];
    fmt::print("{:<34} median {:7.3f} ms   worst {:7.3f} ms   p95 {:7.3f} ms\n", what, median, samples.back(),
               samples[samples.size() * 95 / 100]);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    if (!glfwInit()) {
        fmt::print(stderr, "no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(1440, 900, "Vantrelo bench", nullptr, nullptr);
    if (!window) {
        fmt::print(stderr, "no OpenGL 3.3 window\n");
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    fmt::print("renderer: {}\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    vantrelo::platform::NativeHost host;
    {
        auto app = vantrelo::editor_app_new(context, host, std::nullopt);
        std::vector<double> editor_ms, process_ms;
        editor_ms.reserve(std::size_t(frames));
        process_ms.reserve(std::size_t(frames));
        // A few frames to settle fonts, textures and the first fit, not counted.
        const int warmup = 10;
        for (int i = 0; i < frames + warmup; ++i) {
            // The pointer sweeps across the bars and the canvas.
            const double t = double(i) / 60.0;
            glfwSetCursorPos(window, 720 + 700 * std::sin(t * 1.3), 450 + 440 * std::sin(t * 0.7));
            const double process_start = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
            glfwPollEvents();
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplGlfw_NewFrame();
            const double editor_start = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
            ImGui::NewFrame();
            vantrelo::platform::Frame frame;
            vantrelo::update(*app, frame);
            ImGui::Render();
            const double editor_end = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
            int width = 0, height = 0;
            glfwGetFramebufferSize(window, &width, &height);
            vantrelo::platform::clear_framebuffer(width, height);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            vantrelo::platform::delete_released_textures();
            glfwSwapBuffers(window);
            glFinish();
            const double process_end = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
            if (i >= warmup) {
                editor_ms.push_back(editor_end - editor_start);
                process_ms.push_back(process_end - process_start);
            }
        }
        fmt::print("{} frames of the sample project at 1440 x 900\n", frames);
        report("editor (update + draw lists)", editor_ms);
        report("whole process (GL included)", process_ms);
        app.reset();
        vantrelo::platform::delete_released_textures();
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext(context);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
