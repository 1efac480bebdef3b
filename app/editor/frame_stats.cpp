#include "editor/frame_stats.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vantrelo {

namespace {

using Clock = std::chrono::steady_clock;

struct FrameStats {
    Clock::time_point started;
    Clock::duration longest{};
    long frames = 0;
};

// The peak resident set, in KiB, from the kernel's view of this process.
long peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

void on_hook(ImGuiContext*, ImGuiContextHook* hook) {
    auto& stats = *static_cast<FrameStats*>(hook->UserData);
    switch (hook->Type) {
        case ImGuiContextHookType_NewFramePre:
            stats.started = Clock::now();
            break;
        case ImGuiContextHookType_RenderPost:
            stats.longest = std::max(stats.longest, Clock::now() - stats.started);
            ++stats.frames;
            break;
        case ImGuiContextHookType_Shutdown:
            std::fprintf(stderr, "frame stats: %ld frames, longest %.1f ms, peak resident %.1f MiB\n",
                         stats.frames, std::chrono::duration<double, std::milli>(stats.longest).count(),
                         double(peak_resident_kib()) / 1024.0);
            delete &stats;
            break;
        default:
            break;
    }
}

}  // namespace

void install_frame_stats(ImGuiContext* context) {
    if (!context || !std::getenv("VANTRELO_FRAME_STATS")) return;
    auto* stats = new FrameStats;
    for (ImGuiContextHookType type :
         {ImGuiContextHookType_NewFramePre, ImGuiContextHookType_RenderPost, ImGuiContextHookType_Shutdown}) {
        ImGuiContextHook hook;
        hook.Type = type;
        hook.Callback = on_hook;
        hook.UserData = stats;
        ImGui::AddContextHook(context, &hook);
    }
}

}  // namespace vantrelo
