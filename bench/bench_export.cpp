// Export at 300 DPI: page rendering, the PDF image stream (RGB plus zlib level
// 1), PNG encoding, and whole exports of 1 and 10 pages as PDF and as PNG, for
// the sample page and for a template page with four photos; then the whole
// template catalogue as one PDF.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/page_image.h"
#include "export/png_writer.h"
#include "vantrelo/atomic_file.h"
#include "vantrelo/core.h"

namespace {

using namespace vantrelo;
namespace fs = std::filesystem;

constexpr std::uint32_t kDpi = 300;

fs::path out_dir() {
    // The directory is made on the first call only. The benchmarks reuse fixed file names in it,
    // so later iterations and runs overwrite earlier output.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "vantrelo-bench-export";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

const RenderFonts& fonts() {
    // Loaded on the first call and shared by all later renders, which is why the cost of loading
    // has a benchmark of its own below.
    static const RenderFonts f = load_render_fonts();
    return f;
}

// The first photo template with four panels, a sample photo in each.
ComicPage photo_page() {
    // Takes the first template that matches and stops there. If none does, template 0 is returned
    // without photos, so the benchmarks still have a page to work on.
    for (LayoutTemplate id = 0; id < kLayoutTemplateCount; ++id) {
        if (template_category(id) != 2 || template_panel_rects(id).size() != 4) continue;
        ComicPage page = build_template_page(id, 1);
        int n = 0;
        for (ComicElement& e : page.elements) {
            // n counts the panels filled so far and also names the files: the first panel gets
            // photo 1, the fourth photo 4, and panels beyond that stay empty.
            if (e.kind != ElementKind::Panel || n == 4) continue;
            const auto bytes = embedded_file("photos/rooftop-express-" + std::to_string(++n) + ".webp");
            attach_element_photo(e, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        return page;
    }
    return build_template_page(0, 1);
}

// Both pages are built on the first call, whichever is asked for, and live until the program ends,
// so the reference stays valid. Any value but 0 means the photo page.
const ComicPage& page_of(int which) {
    static const ComicPage sample = sample_page();
    static const ComicPage photos = photo_page();
    return which == 0 ? sample : photos;
}

const char* name_of(int which) {
    return which == 0 ? "sample" : "four-photos";
}

Pixmap render(const ComicPage& page) {
    auto raster = render_page_pixmap(page, kDpi, fonts());
    // Without a raster there is nothing to measure, so a failed render ends the whole run.
    if (!raster) std::abort();
    return std::move(*raster);
}

void BM_RenderPage(benchmark::State& state) {
    const ComicPage& page = page_of(int(state.range(0)));
    state.SetLabel(name_of(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(render(page));
}
// Real time makes the library judge by the wall clock rather than the main thread's CPU time, so
// waits for other threads or the disk count as well.
BENCHMARK(BM_RenderPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RgbZlibLevel1(benchmark::State& state) {
    // Rendered before the loop, so only the conversion and compression are timed.
    const Pixmap raster = render(page_of(int(state.range(0))));
    state.SetLabel(name_of(int(state.range(0))));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto stream = export_detail::compress_page_rgb(raster);
        bytes = stream->size();
        benchmark::DoNotOptimize(stream);
    }
    state.counters["stream_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_RgbZlibLevel1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain 2550 x 3300 page (argument 2) and the two rendered pages.
Pixmap png_source(int which) {
    // 0 and 1 are the shared pages; 2 falls through to a default-constructed page with nothing
    // added to it.
    if (which < 2) return render(page_of(which));
    ComicPage plain;
    return render(plain);
}

void BM_PngWrite(benchmark::State& state) {
    const int which = int(state.range(0));
    const Pixmap raster = png_source(which);
    state.SetLabel(which == 2 ? "plain" : name_of(which));
    const fs::path path = out_dir() / "encode.png";
    for (auto _ : state) {
        // Each iteration overwrites the same file, so the size read after the loop is that of the
        // last write.
        auto ok = export_detail::write_png_file(raster, path);
        if (!ok) state.SkipWithError(ok.error().c_str());
    }
    state.counters["file_kB"] = double(fs::file_size(path)) / 1024.0;
}
BENCHMARK(BM_PngWrite)->Arg(2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rasteriser's own PNG writer on the same rasters, for comparison.
void BM_PngWriteCairo(benchmark::State& state) {
    const int which = int(state.range(0));
    const Pixmap raster = png_source(which);
    state.SetLabel(which == 2 ? "plain" : name_of(which));
    // Uses another name than BM_PngWrite, so the two writers don't replace each other's output.
    const std::string path = (out_dir() / "cairo.png").string();
    for (auto _ : state) cairo_surface_write_to_png(raster.surface(), path.c_str());
    state.counters["file_kB"] = double(fs::file_size(path)) / 1024.0;
}
BENCHMARK(BM_PngWriteCairo)->Arg(2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every export pays besides pages: its fonts, and putting a file of
// about one compressed page in place (write, flush to disk, rename).
void BM_LoadRenderFonts(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(load_render_fonts());
}
BENCHMARK(BM_LoadRenderFonts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteFileInPlace(benchmark::State& state) {
    // 10 MiB of one repeated byte, filled once before the loop so that only the file work is
    // timed.
    const std::vector<std::uint8_t> bytes(std::size_t(10) << 20, 0x5A);
    for (auto _ : state) {
        auto out = AtomicFile::create(out_dir() / "written.bin");
        // Stops at the first step that fails, so commit is reached only after a complete write. A
        // new file is created per iteration because commit finishes the previous one.
        if (!out || !out->write(bytes.data(), bytes.size()) || !out->commit())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteFileInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: page (0 sample, 1 four photos), number of pages, 1 for PDF.
void BM_Export(benchmark::State& state) {
    const int which = int(state.range(0));
    const auto pages = std::size_t(state.range(1));
    const bool as_pdf = state.range(2) != 0;
    ComicProject project;
    // Copies the same page `pages` times, so the ten-page runs do ten times the page work of the
    // one-page runs with identical content.
    project.pages.assign(pages, page_of(which));
    state.SetLabel(fmt::format("{} x{} {}", name_of(which), pages, as_pdf ? "pdf" : "png"));
    const ExportOptions options{out_dir() / (as_pdf ? "export.pdf" : "export.png"), kDpi, as_pdf};
    for (auto _ : state) {
        auto summary = export_project(project, options);
        // Marks the run as failed and ends the loop, so an export that stops early isn't reported
        // as a fast one.
        if (!summary) state.SkipWithError(summary.error().c_str());
    }
}
// The product gives 2 x 2 x 2 = 8 runs; {1, 10, 0}, for instance, exports ten photo pages as PNG.
// Each run is measured for at least a second.
BENCHMARK(BM_Export)
    ->ArgsProduct({{0, 1}, {1, 10}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

void BM_ExportTemplateCataloguePdf(benchmark::State& state) {
    ComicProject project;
    // Template ids start at 0 and page numbers at 1, so template 0 becomes page 1.
    for (LayoutTemplate id = 0; id < kLayoutTemplateCount; ++id)
        project.pages.push_back(build_template_page(id, std::uint32_t(id) + 1));
    const ExportOptions options{out_dir() / "templates.pdf", kDpi, true};
    for (auto _ : state) {
        auto summary = export_project(project, options);
        if (!summary) state.SkipWithError(summary.error().c_str());
    }
    state.counters["file_MB"] = double(fs::file_size(options.path)) / 1048576.0;
}
// Runs the whole catalogue once, so the time shown is a single sample, not an average.
BENCHMARK(BM_ExportTemplateCataloguePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
