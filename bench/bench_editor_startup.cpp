// The editor's start-up work that needs no window: the interface font atlas
// and the whole construction of the editor. The window and the first frame are
// measured on a virtual display by bench/editor_first_frame.sh.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "editor/editor_app.h"
#include "editor/look/interface_fonts.h"

namespace {

void BM_InterfaceFontAtlas(benchmark::State& state) {
    // Read once outside the loop, so loading the font data isn't timed.
    const auto cjk = vantrelo::read_interface_cjk_font();
    for (auto _ : state) {
        // The atlas belongs to the context, so each iteration needs a new one; a reused atlas
        // would already hold the fonts.
        ImGuiContext* context = ImGui::CreateContext();
        auto fonts = vantrelo::install_interface_fonts(*ImGui::GetIO().Fonts, cjk);
        int width = 0, height = 0;
        unsigned char* pixels = nullptr;
        // Asking for the pixels is what makes ImGui rasterise and pack the glyphs. Without this
        // call the loop would time little more than registering the fonts.
        ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        state.counters["atlas_width"] = width;
        state.counters["atlas_height"] = height;
        benchmark::DoNotOptimize(pixels);
        ImGui::DestroyContext(context);
    }
}
BENCHMARK(BM_InterfaceFontAtlas)->Unit(benchmark::kMillisecond);

// Start-up touches no host service.
struct NullHost final : vantrelo::EditorHost {
    // The services here return an error or an empty answer and do no work, so no real upload,
    // dialog or thread can enter the timing.
    std::expected<vantrelo::TextureHandle, std::string> upload_texture(const vantrelo::RgbaImage&) override {
        return std::unexpected(std::string("none"));
    }
    vantrelo::DialogAnswer open_file_dialog(const vantrelo::FileFilter&) override { return std::nullopt; }
    vantrelo::DialogAnswer save_file_dialog(const std::string&, const vantrelo::FileFilter&) override {
        return std::nullopt;
    }
    std::expected<std::thread, std::string> start_thread(std::function<void()>) override {
        // The function passed in is dropped without being run.
        return std::unexpected(std::string("none"));
    }
    std::expected<void, std::string> open_with_system(const std::filesystem::path&) override {
        return std::unexpected(std::string("none"));
    }
};

void BM_EditorAppNew(benchmark::State& state) {
    for (auto _ : state) {
        ImGuiContext* context = ImGui::CreateContext();
        // Declared before the app, which is handed a reference to it, so it outlives the app.
        NullHost host;
        auto app = vantrelo::editor_app_new(context, host, std::nullopt);
        benchmark::DoNotOptimize(app.get());
        // The app was built on this context and must be gone before the context is destroyed.
        app.reset();
        ImGui::DestroyContext(context);
    }
}
BENCHMARK(BM_EditorAppNew)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
