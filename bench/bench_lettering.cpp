// Display lettering at 300 DPI: a 12-letter sound effect with depth copies,
// the glyph path alone, and the longest text an element draws.
#include <benchmark/benchmark.h>

#include <string>

#include "lettering/glyph_source.h"
#include "lettering/lettering_draw.h"
#include "lettering/lettering_layout.h"
#include "vantrelo/core.h"

namespace {

using namespace vantrelo;
using lettering_detail::CopyDrawing;

constexpr float kScale = 300.0f / 72.0f;  // pixels per page point at 300 DPI

ComicElement sound_effect(double depth) {
    ComicElement e = new_element(ElementKind::Lettering, 0, 0);
    e.frame = {{20, 20}, {520, 140}};
    e.text = "KABOOMWHAMMO";
    e.fontName = "Bangers-Regular";
    e.fontSize = 72;
    e.letteringDepth = depth;
    e.letteringWarp = 0.3;
    e.letteringShear = 0.14;
    e.strokeWidth = 3;
    e.fillHex = "#FFE064";
    e.strokeHex = "#101216";
    e.artwork = default_artwork();
    e.artwork->shadow = true;
    e.artwork->gradientEndHex = "#FF9F1C";
    return e;
}

// range(0): depth; range(1): 1 to draw each copy on its own instead of from one image.
void BM_DrawLettering300Dpi(benchmark::State& state) {
    const RenderFonts fonts = load_render_fonts();
    const ComicElement e = sound_effect(double(state.range(0)));
    const CopyDrawing copies = state.range(1) ? CopyDrawing::OneByOne : CopyDrawing::Cached;
    const lettering_detail::FaceGlyphs glyphs(pick_render_font(fonts, e.fontName, e.text));
    auto pixmap = Pixmap::create(std::uint32_t(560 * kScale), std::uint32_t(200 * kScale));
    for (auto _ : state) {
        lettering_detail::draw_lettering(*pixmap, e, glyphs, Affine::scale(kScale, kScale), copies);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawLettering300Dpi)
    ->Args({0, 0})
    ->Args({5, 0})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Unit(benchmark::kMillisecond);

void BM_LetteringPath(benchmark::State& state) {
    const RenderFonts fonts = load_render_fonts();
    const ComicElement e = sound_effect(32);
    const lettering_detail::FaceGlyphs glyphs(pick_render_font(fonts, e.fontName, e.text));
    const LetteringSettings settings = lettering_settings(e);
    for (auto _ : state) {
        auto fitted = lettering_detail::layout_lettering(glyphs, e, settings);
        benchmark::DoNotOptimize(fitted);
    }
}
BENCHMARK(BM_LetteringPath)->Unit(benchmark::kMicrosecond);

// The worst an element can ask of an editor preview at 1 pixel a point: 2000
// characters, depth 32 and the inspector's widest stroke (24).
void BM_LongestLetteringPreview(benchmark::State& state) {
    const RenderFonts fonts = load_render_fonts();
    ComicElement e = sound_effect(32);
    e.text.clear();
    for (int i = 0; i < 2000; ++i) e.text += (i % 50 == 49) ? '\n' : char('A' + i % 26);
    e.frame = {{10, 10}, {600, 400}};
    e.strokeWidth = double(state.range(0));
    auto pixmap = Pixmap::create(620, 420);
    for (auto _ : state) {
        render_element(*pixmap, e, Affine::identity(), 1, fonts);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LongestLetteringPreview)->Arg(3)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
