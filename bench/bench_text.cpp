// A page's worth of balloon text at 300 DPI: 20 blocks of 40 words each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vantrelo/text.h"

namespace {

using namespace vantrelo;

// About 4.17: the 14 point text becomes roughly 58 pixels, and a 120 point box exactly 500.
constexpr float kScale = 300.0f / 72.0f;  // pixels per page point at 300 DPI
constexpr int kBlocks = 20;

// Position and size are in pixels; page_blocks has already applied kScale.
struct Block {
    std::string text;
    float left, top, width, height;
};

std::vector<Block> page_blocks() {
    static const char* words[] = {"the",   "quick", "brown", "fox",    "jumps", "over", "lazy",  "dog",
                                  "where", "did",   "you",   "put",    "my",    "map",  "again", "never",
                                  "mind",  "we're", "late",  "hurry!", "look",  "out",  "it's",  "coming"};
    std::vector<Block> blocks;
    for (int b = 0; b < kBlocks; ++b) {
        std::string text;
        for (int w = 0; w < 40; ++w) {
            if (w) text += ' ';
            // Steps of 5 through 24 words visit every word before repeating, and b * 7 gives each
            // of the 20 blocks a different start. Block 0 begins "the over you never".
            text += words[(b * 7 + w * 5) % 24];
        }
        // A4 page (595 x 842 points) in a 4 x 5 grid of balloons, text box of 120 x 120 points.
        const float x = 20.0f + float(b % 4) * 142.0f, y = 30.0f + float(b / 4) * 160.0f;
        // Block 5 is column 1, row 1: (162, 190) points, or about (675, 792) pixels.
        blocks.push_back({text, x * kScale, y * kScale, 120.0f * kScale, 120.0f * kScale});
    }
    return blocks;
}

void BM_LayoutPageText(benchmark::State& state) {
    const RenderFonts fonts = load_render_fonts();
    const std::vector<Block> blocks = page_blocks();
    for (auto _ : state) {
        for (const Block& b : blocks) {
            // Only the layout is timed here; BM_DrawPageText draws the same blocks at the same
            // text size.
            auto layout = fit_text_block(fonts.red_hat_text(), b.text, 14.0f * kScale, b.width, b.height);
            benchmark::DoNotOptimize(layout);
        }
    }
}
BENCHMARK(BM_LayoutPageText)->Unit(benchmark::kMillisecond);

void BM_DrawPageText(benchmark::State& state) {
    const RenderFonts fonts = load_render_fonts();
    const std::vector<Block> blocks = page_blocks();
    // An A4 page at 300 DPI. It is created once and not cleared between passes, so later passes
    // draw over the earlier text.
    auto pixmap = Pixmap::create(2480, 3508);
    const float rotation = float(state.range(0));
    for (auto _ : state) {
        for (const Block& b : blocks) {
            // The last two arguments are the centre of the block, so each block has its own pivot
            // for the rotation.
            layout_text_block(*pixmap, fonts.red_hat_text(), b.text, 14.0f * kScale, b.left, b.top, b.width,
                              b.height, RgbaColor{20, 20, 20, 255}, true, rotation, b.left + b.width / 2,
                              b.top + b.height / 2);
        }
    }
}
BENCHMARK(BM_DrawPageText)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
