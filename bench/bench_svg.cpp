// SVG drawing inside the process (as it was) against drawing through the
// worker processes (as it is): 55 library thumbnails at 140 x 110 and a page
// with ten SVG stickers at 300 DPI, the caches emptied before each run; then a
// worker's first drawing, which pays for its start, and the hostile documents
// of the tests at a 300 DPI box: the slowest, and the largest resident size
// any worker reached.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "../tests/hostile_svgs.h"
#include "photo/photo_cache.h"
#include "photo/svg_worker_client.h"
#include "render/drawable_photos.h"
#include "svg_drawing.h"
#include "vantrelo/core.h"

namespace {

using namespace vantrelo;

constexpr int kAssets = 55;

// A speech balloon of a few kilobytes: gradient body, soft shadow, a tail,
// ink strokes and a row of halftone dots, varied by the index.
std::string balloon_svg(int i) {
    const int hue = (i * 47) % 360;
    std::string s = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"280\" height=\"220\" viewBox=\"0 0 280 220\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        "<stop offset=\"0\" stop-color=\"hsl({0},80%,92%)\"/><stop offset=\"1\" "
        "stop-color=\"hsl({0},70%,75%)\"/>"
        "</linearGradient><filter id=\"s\" x=\"-10%\" y=\"-10%\" width=\"130%\" height=\"130%\">"
        "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"4\"/><feOffset dx=\"4\" dy=\"6\"/>"
        "<feComponentTransfer><feFuncA type=\"linear\" slope=\"0.35\"/></feComponentTransfer>"
        "<feMerge><feMergeNode/><feMergeNode in=\"SourceGraphic\"/></feMerge></filter></defs>"
        "<g filter=\"url(#s)\"><path d=\"M140 {1} C{2} {1} 262 40 262 96 C262 150 210 176 150 176 "
        "L{3} 212 L112 172 C58 166 18 140 18 96 C18 44 70 {1} 140 {1} Z\" fill=\"url(#g)\" "
        "stroke=\"#1b1b1b\" "
        "stroke-width=\"{4}\" stroke-linejoin=\"round\"/></g>",
        hue, 14 + i % 9, 210 + i % 23, 70 + (i * 13) % 60, 3 + i % 4);
    for (int d = 0; d < 24; ++d) {
        s += fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"{}\" fill=\"hsl({},60%,40%)\" opacity=\"0.35\"/>",
                         60 + (d % 8) * 22, 70 + (d / 8) * 22, 3 + (d + i) % 5, (hue + 180) % 360);
    }
    s += fmt::format(
        "<path d=\"M60 118 Q140 {} 220 118\" fill=\"none\" stroke=\"#333\" stroke-width=\"5\" "
        "stroke-dasharray=\"12 6\" stroke-linecap=\"round\"/>"
        "<rect x=\"96\" y=\"128\" width=\"88\" height=\"22\" rx=\"11\" fill=\"#fff\" stroke=\"#222\"/></svg>",
        140 + i % 30);
    return s;
}

const std::vector<std::vector<std::uint8_t>>& assets() {
    static const auto all = [] {
        std::vector<std::vector<std::uint8_t>> out;
        for (int i = 0; i < kAssets; ++i) {
            const std::string s = balloon_svg(i);
            out.emplace_back(s.begin(), s.end());
        }
        return out;
    }();
    return all;
}

// Drawing as render_svg_to_rgba did before the workers: librsvg in this process.
std::optional<RgbaImage> draw_in_process(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                         std::uint32_t box_height) {
    const auto raster = svg_worker::draw_svg(bytes, box_width, box_height);
    if (!raster) return std::nullopt;
    const std::size_t row_bytes = std::size_t(raster->width) * 4;
    if (raster->stride() == row_bytes) {
        return detail::rgba_from_argb32_rows({raster->row(0), row_bytes * raster->height}, raster->width,
                                             raster->height);
    }
    std::vector<std::uint8_t> rows(row_bytes * raster->height);
    for (std::uint32_t y = 0; y < raster->height; ++y)
        std::copy_n(raster->row(y), row_bytes, &rows[y * row_bytes]);
    return detail::rgba_from_argb32_rows(rows, raster->width, raster->height);
}

// Argument 0: in process; 1: through the workers.
void use_drawer(const benchmark::State& state) {
    detail::replace_svg_drawer(state.range(0) == 0 ? &draw_in_process : nullptr);
}

const char* label(const benchmark::State& state) {
    return state.range(0) == 0 ? "in process" : "worker";
}

void BM_AssetThumbnails(benchmark::State& state) {
    use_drawer(state);
    state.SetLabel(label(state));
    // The worker is started before timing; its start is measured below.
    benchmark::DoNotOptimize(render_svg_to_rgba(assets()[0], 140, 110));
    for (auto _ : state) {
        for (const auto& a : assets()) {
            auto img = render_svg_to_rgba(a, 140, 110);
            if (!img) state.SkipWithError("an asset did not draw");
            benchmark::DoNotOptimize(img);
        }
    }
    detail::replace_svg_drawer(nullptr);
}
BENCHMARK(BM_AssetThumbnails)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

ComicPage sticker_page() {
    ComicPage page;
    for (int i = 0; i < 10; ++i) {
        ComicElement e = new_element(ElementKind::Sticker, 110 + (i % 3) * 190, 110 + (i / 3) * 180);
        e.frame.size = {170, 134};
        attach_element_photo(e, assets()[std::size_t(i * 5)]);
        page.elements.push_back(std::move(e));
    }
    return page;
}

void BM_StickerPage300Dpi(benchmark::State& state) {
    use_drawer(state);
    state.SetLabel(label(state));
    static const ComicPage page = sticker_page();
    static const RenderFonts fonts = load_render_fonts();
    benchmark::DoNotOptimize(render_svg_to_rgba(assets()[0], 140, 110));
    for (auto _ : state) {
        detail::clear_photo_cache();
        render_detail::clear_drawable_photos();
        auto raster = render_page_pixmap(page, 300, fonts);
        if (!raster) state.SkipWithError(raster.error().c_str());
        benchmark::DoNotOptimize(raster);
    }
    detail::replace_svg_drawer(nullptr);
}
BENCHMARK(BM_StickerPage300Dpi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh worker's first thumbnail: process start, library loading, drawing.
void BM_WorkerFirstDrawing(benchmark::State& state) {
    for (auto _ : state) {
        detail::SvgWorkerSettings settings;
        settings.executable = detail::find_svg_worker();
        detail::SvgWorkerPool pool(settings);
        auto img = pool.draw(assets()[0], 140, 110);
        if (!img) state.SkipWithError("no drawing");
        benchmark::DoNotOptimize(img);
    }
}
BENCHMARK(BM_WorkerFirstDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostileDocuments(benchmark::State& state) {
    const auto documents = fixtures::hostile_svg_documents();
    double slowest = 0;
    std::string slowest_name;
    for (auto _ : state) {
        for (const auto& h : documents) {
            detail::SvgWorkerSettings settings;
            settings.executable = detail::find_svg_worker();
            detail::SvgWorkerPool pool(settings);  // its worker is reaped at the end, for the figure below
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(
                pool.draw({reinterpret_cast<const std::uint8_t*>(h.text.data()), h.text.size()}, 4000, 4000));
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (s > slowest) slowest = s, slowest_name = h.name;
        }
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["slowest_s"] = slowest;
    state.counters["worker_peak_MB"] = double(children.ru_maxrss) / 1024.0;
    state.SetLabel(slowest_name);
}
BENCHMARK(BM_HostileDocuments)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
