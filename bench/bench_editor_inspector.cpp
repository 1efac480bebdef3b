// The inspector copies the whole document before its controls run, every
// frame it is drawn. Measured on a large document: 50 pages of the sample
// page's ten elements, 100 of them panels holding a 12-megapixel photo's bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/sample.h"

namespace {

using namespace vantrelo;

constexpr int kPages = 50;
constexpr int kPhotos = 100;
// A 12-megapixel JPEG is about 4 MB.
constexpr std::size_t kPhotoBytes = 4u << 20;

ComicProject large_document() {
    ComicProject project = sample_project();
    const ComicPage sample = project.pages.front();
    project.pages.clear();
    std::vector<std::uint8_t> bytes(kPhotoBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 2654435761u >> 24);
    const SharedBytes photo(std::move(bytes));
    int photos = 0;
    for (int p = 0; p < kPages; ++p) {
        ComicPage page = sample;
        refresh_page_ids(page);
        for (ComicElement& element : page.elements) {
            element.imageBytes.reset();
            if (element.kind == ElementKind::Panel && photos < kPhotos && photos < 2 * (p + 1)) {
                element.imageBytes = photo;
                ++photos;
            }
        }
        project.pages.push_back(std::move(page));
    }
    return project;
}

// What the inspector does each frame: photo bytes are shared, so the copy is the records only.
void BM_InspectorPreEditCopy(benchmark::State& state) {
    const ComicProject document = large_document();
    for (auto _ : state) {
        ComicProject copy = document;
        benchmark::DoNotOptimize(copy.pages.data());
    }
    std::size_t photos = 0, elements = 0;
    for (const ComicPage& page : document.pages)
        for (const ComicElement& element : page.elements) {
            ++elements;
            photos += element.imageBytes ? 1 : 0;
        }
    state.counters["pages"] = double(document.pages.size());
    state.counters["elements"] = double(elements);
    state.counters["photos"] = double(photos);
}
BENCHMARK(BM_InspectorPreEditCopy)->Unit(benchmark::kMicrosecond);

// For comparison: the same copy if every element owned its photo bytes.
void BM_InspectorPreEditCopyOwningBytes(benchmark::State& state) {
    const ComicProject document = large_document();
    for (auto _ : state) {
        ComicProject copy = document;
        for (ComicPage& page : copy.pages)
            for (ComicElement& element : page.elements)
                if (element.imageBytes) element.imageBytes = SharedBytes(element.imageBytes->bytes());
        benchmark::DoNotOptimize(copy.pages.data());
    }
}
BENCHMARK(BM_InspectorPreEditCopyOwningBytes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
