/*
 * Measures frames through toolkit context hooks and native dialogs through a host that wraps the
 * real one. Both sides meet in the single `stats()` object: the wrapper adds dialog time to the
 * current frame, and the hook at the frame's end subtracts it. The shutdown hook prints the
 * totals.
 */
#include "editor/frame_stats.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "editor/host.h"

namespace vantrelo {

namespace {

using Clock = std::chrono::steady_clock;

// Being set is enough, even to an empty value.
bool asked_for() {
    return std::getenv("VANTRELO_FRAME_STATS") != nullptr;
}

struct FrameStats {
    Clock::time_point started;
    Clock::duration in_dialogs{};  // this frame's
    Clock::duration longest{};
    long frames = 0;
};

FrameStats& stats() {
    static FrameStats s;
    return s;
}

// The peak resident set, in KiB, from the kernel's view of this process.
long peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // Skips the six characters of the label; `atol` passes over the blanks and stops at the
        // unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    // No such line, or the file could not be read.
    return -1;
}

void on_hook(ImGuiContext*, ImGuiContextHook* hook) {
    FrameStats& s = stats();
    switch (hook->Type) {
        case ImGuiContextHookType_NewFramePre:
            s.started = Clock::now();
            // Cleared per frame, so a dialog's time is taken off only the frame it was open in.
            s.in_dialogs = {};
            break;
        case ImGuiContextHookType_RenderPost:
            // A frame of 300 ms with a dialog open for 280 ms counts as 20 ms.
            s.longest = std::max(s.longest, Clock::now() - s.started - s.in_dialogs);
            ++s.frames;
            break;
        case ImGuiContextHookType_Shutdown:
            std::fprintf(stderr, "frame stats: %ld frames, longest %.1f ms, peak resident %.1f MiB\n",
                         s.frames, std::chrono::duration<double, std::milli>(s.longest).count(),
                         double(peak_resident_kib()) / 1024.0);
            break;
        default:
            break;
    }
}

class DialogTimingHost final : public EditorHost {
  public:
    explicit DialogTimingHost(EditorHost& inner) : inner_(inner) {}

    std::expected<TextureHandle, std::string> upload_texture(const RgbaImage& image) override {
        return inner_.upload_texture(image);
    }
    std::expected<std::thread, std::string> start_thread(std::function<void()> work) override {
        return inner_.start_thread(std::move(work));
    }
    std::expected<void, std::string> open_with_system(const std::filesystem::path& path) override {
        return inner_.open_with_system(path);
    }
    DialogAnswer open_file_dialog(const FileFilter& filter) override {
        return timed([&] { return inner_.open_file_dialog(filter); });
    }
    DialogAnswer save_file_dialog(const std::string& default_name, const FileFilter& filter) override {
        return timed([&] { return inner_.save_file_dialog(default_name, filter); });
    }

  private:
    template <class Dialog>
    DialogAnswer timed(Dialog dialog) {
        const auto opened = Clock::now();
        DialogAnswer answer = dialog();
        // Added up, since one frame may open more than one dialog.
        stats().in_dialogs += Clock::now() - opened;
        return answer;
    }

    EditorHost& inner_;
};

}  // namespace

void install_frame_stats(ImGuiContext* context) {
    if (!context || !asked_for()) return;
    // A hook carries one type, so each event needs its own. Installing twice on a context would
    // count every frame twice.
    for (ImGuiContextHookType type :
         {ImGuiContextHookType_NewFramePre, ImGuiContextHookType_RenderPost, ImGuiContextHookType_Shutdown}) {
        ImGuiContextHook hook;
        hook.Type = type;
        hook.Callback = on_hook;
        ImGui::AddContextHook(context, &hook);
    }
}

EditorHost& frame_stats_host(EditorHost& host) {
    if (!asked_for()) return host;
    // Built on the first call and bound to that call's host, which must outlive its use; later
    // calls get this same wrapper whatever they pass.
    static DialogTimingHost timing(host);
    return timing;
}

}  // namespace vantrelo
