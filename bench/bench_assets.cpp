// The built-in vector library: all 55 thumbnails at 140 x 110, as the library
// renders them the first time its "All" tab shows, and one drawing of each
// kind at its own size.
#include <benchmark/benchmark.h>

#include "vantrelo/core.h"

namespace {

using namespace vantrelo;

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void BM_AllThumbnails(benchmark::State& state) {
    for (auto _ : state)
        for (const BuiltinAsset& asset : builtin_assets())
            benchmark::DoNotOptimize(render_svg_to_rgba(bytes_of(asset.svg), 140, 110));
    state.SetItemsProcessed(state.iterations() * std::int64_t(builtin_assets().size()));
}
BENCHMARK(BM_AllThumbnails)->Unit(benchmark::kMillisecond);

void BM_OneAtItsSize(benchmark::State& state, std::string_view id, std::uint32_t w, std::uint32_t h) {
    const BuiltinAsset* asset = find_builtin_asset(id);
    if (!asset) {
        state.SkipWithError("no such asset");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(render_svg_to_rgba(bytes_of(asset->svg), w, h));
}
BENCHMARK_CAPTURE(BM_OneAtItsSize, starburst_bam, "vector/starburst_bam", 320, 260)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneAtItsSize, smoke_wisp, "vector/smoke_wisp", 240, 240)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneAtItsSize, speech_44, "speech/modern/speech_44.svg", 220, 130)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
