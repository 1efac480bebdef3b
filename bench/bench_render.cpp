// Page rendering at print resolution and the editor's previews: the sample
// page, a dense page (four photo panels with patterns, a textured background,
// a dozen balloons with tails and text, captions and chained balloons), the
// page thumbnail, the canvas background and an element preview.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vantrelo/core.h"

namespace {

using namespace vantrelo;

// The fonts are loaded on the first call and kept until the program ends, so later calls return
// the same object.
const RenderFonts& fonts() {
    static const RenderFonts f = load_render_fonts();
    return f;
}

// The first photo template with four panels, its panels holding the sample photos.
ComicPage dense_page() {
    // Template 26 also serves as the fallback when none from 26 to 38 has exactly four panels.
    LayoutTemplate id = 26;
    for (unsigned t = 26; t < 39; ++t)
        if (template_panel_rects(LayoutTemplate(t)).size() == 4) {
            id = LayoutTemplate(t);
            break;
        }
    ComicPage page = build_template_page(id, 1);
    page.texture = PageTexture::Newsprint;
    page.backgroundGradientEndHex = "#E8D9B0";

    std::vector<SharedBytes> photos;
    for (const ComicElement& e : sample_page().elements)
        if (e.imageBytes) photos.push_back(*e.imageBytes);
    // Counts panels only, not all elements, so photos, patterns and stroke styles advance one step
    // per panel even when other elements lie between them.
    std::size_t panel = 0;
    const FillPattern patterns[] = {FillPattern::Halftone, FillPattern::Speedlines, FillPattern::Crosshatch,
                                    FillPattern::Paper};
    for (ComicElement& e : page.elements) {
        if (e.kind != ElementKind::Panel) continue;
        // The modulo reuses photos when there are fewer than panels; the emptiness test also
        // prevents a division by zero.
        if (!photos.empty()) e.imageBytes = photos[panel % photos.size()];
        e.fillPattern = patterns[panel % 4];
        e.strokeStyle = StrokeStyle(panel % 5);
        ++panel;
    }

    const BalloonShape shapes[] = {BalloonShape::Oval,  BalloonShape::Rough,   BalloonShape::Thought,
                                   BalloonShape::Burst, BalloonShape::Rounded, BalloonShape::Impact};
    // Holds an id and not a pointer, because push_back may move the elements to new storage.
    std::optional<Uuid> previous_id;
    for (int i = 0; i < 12; ++i) {
        ComicElement b = new_element(ElementKind::Balloon, 0, 0);
        // Lays the balloons out in three columns and four rows: i = 7 is column 1, row 2, so its
        // corner is at (220, 400).
        b.frame = {{40.0 + (i % 3) * 180.0, 60.0 + (i / 3) * 170.0}, {150, 80}};
        b.text = "Balloon number " + std::to_string(i) + ": where did you put the map again?";
        // The artwork has to exist before its shape and shadow are set through it.
        b.artwork = default_artwork();
        b.artwork->shape = shapes[i % 6];
        b.artwork->shadow = i % 2 == 0;
        // True for i = 1, 5 and 9, which links balloon 0 to 1, 4 to 5 and 8 to 9. The link is
        // stored in the earlier balloon, already on the page, and points forward to the new one.
        if (i % 4 == 1 && previous_id) {
            // Chain to the balloon before it.
            for (ComicElement& prev : page.elements)
                if (prev.id == *previous_id) prev.artwork->nextBalloonId = b.id;
        }
        // The id is taken before b is moved into the page.
        previous_id = b.id;
        page.elements.push_back(std::move(b));
    }
    for (int i = 0; i < 3; ++i) {
        ComicElement c = new_element(ElementKind::Caption, 0, 0);
        // The captions start at x = 60, 230 and 400, in a row below the last balloons, which end
        // at y = 650.
        c.frame = {{60.0 + i * 170.0, 700.0}, {150, 40}};
        c.text = "Meanwhile, across town...";
        page.elements.push_back(std::move(c));
    }
    return page;
}

const ComicPage& sample() {
    static const ComicPage p = sample_page();
    return p;
}

const ComicPage& dense() {
    static const ComicPage p = dense_page();
    return p;
}

// Takes a function instead of a page, so the page is built when the benchmark first runs, not at
// registration. The call stands before the loop and is not timed.
void BM_PagePixmap(benchmark::State& state, const ComicPage& (*page)()) {
    const ComicPage& p = page();
    const auto dpi = std::uint32_t(state.range(0));
    for (auto _ : state) {
        auto pixmap = render_page_pixmap(p, dpi, fonts());
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK_CAPTURE(BM_PagePixmap, sample, sample)->Arg(300)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PagePixmap, dense, dense)->Arg(300)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_Unpremultiply(benchmark::State& state) {
    // Rendered once before the loop, so only the conversion is timed.
    auto pixmap = render_page_pixmap(sample(), 300, fonts());
    for (auto _ : state) {
        auto rgba = unpremultiply_to_rgba(*pixmap);
        benchmark::DoNotOptimize(rgba);
    }
}
BENCHMARK(BM_Unpremultiply)->Unit(benchmark::kMillisecond);

void BM_PageBackground(benchmark::State& state) {
    // Works on a copy, because dense() returns the shared constant page and the other benchmarks
    // need its texture unchanged.
    ComicPage p = dense();
    p.texture = PageTexture(state.range(0));
    for (auto _ : state) {
        auto image = render_page_background(p, 96);
        benchmark::DoNotOptimize(image);
    }
}
// none, newsprint, grunge, halftone, radial swirl
BENCHMARK(BM_PageBackground)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The size argument is the same for both pages, so their figures differ by page content alone.
void BM_PageThumbnail(benchmark::State& state, const ComicPage& (*page)()) {
    const ComicPage& p = page();
    for (auto _ : state) {
        auto image = render_page_thumbnail(p, 128, fonts());
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK_CAPTURE(BM_PageThumbnail, sample, sample)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageThumbnail, dense, dense)->Unit(benchmark::kMillisecond);

void BM_ElementPreview(benchmark::State& state) {
    // 0: a balloon with text and a tail, 1: a photo panel with a pattern.
    const ComicPage& p = state.range(0) == 0 ? sample() : dense();
    const ElementKind kind = state.range(0) == 0 ? ElementKind::Balloon : ElementKind::Panel;
    // Will point into one of the static pages, which outlive the loop, so the element needs no
    // copy. It stays null when the page has no element of the wanted kind.
    const ComicElement* element = nullptr;
    for (const ComicElement& e : p.elements)
        if (e.kind == kind) {
            element = &e;
            break;
        }
    if (!element) {
        state.SkipWithError("no such element");
        return;
    }
    for (auto _ : state) {
        auto image = render_element_preview(*element, fonts(), 1.5f, 180.0f);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_ElementPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
