// The editor's start-up work that needs no window: the interface font atlas
// and the whole construction of the editor. The window and the first frame are
// measured on a virtual display by bench/editor_first_frame.sh.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "editor/editor_app.h"
#include "editor/interface_fonts.h"

namespace {

void BM_InterfaceFontAtlas(benchmark::State& state) {
    const auto cjk = vantrelo::read_interface_cjk_font();
    for (auto _ : state) {
        ImGuiContext* context = ImGui::CreateContext();
        auto fonts = vantrelo::install_interface_fonts(*ImGui::GetIO().Fonts, cjk);
        int width = 0, height = 0;
        unsigned char* pixels = nullptr;
        ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        state.counters["atlas_width"] = width;
        state.counters["atlas_height"] = height;
        benchmark::DoNotOptimize(pixels);
        ImGui::DestroyContext(context);
    }
}
BENCHMARK(BM_InterfaceFontAtlas)->Unit(benchmark::kMillisecond);

void BM_EditorAppNew(benchmark::State& state) {
    for (auto _ : state) {
        ImGuiContext* context = ImGui::CreateContext();
        auto app = vantrelo::editor_app_new(context, std::nullopt);
        benchmark::DoNotOptimize(app.get());
        app.reset();
        ImGui::DestroyContext(context);
    }
}
BENCHMARK(BM_EditorAppNew)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
