// Saving and opening project files: the sample project (four WebP photos,
// 1.5 MB) and a heavy one with 20 photos of 5 MB of incompressible bytes.
// Files go to the system's temporary folder; each includes the flush to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "vantrelo/project_file.h"
#include "vantrelo/sample.h"

namespace {

using namespace vantrelo;
namespace fs = std::filesystem;

// The process id in the name keeps two runs at the same time from sharing a file: process 4711
// with "heavy-save.vantrelo" gives "vantrelo-bench-4711-heavy-save.vantrelo".
fs::path bench_path(const char* name) {
    return fs::temp_directory_path() /
           (std::string("vantrelo-bench-") + std::to_string(::getpid()) + "-" + name);
}

ComicProject heavy_project() {
    ComicProject p = sample_project();
    ComicPage& page = p.pages[0];
    page.elements.clear();
    // The fixed seed yields the same photo bytes on every run, so figures from different runs stay
    // comparable.
    std::mt19937_64 rng(42);
    for (int i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> bytes(5'000'000);
        // Each random number fills eight bytes. 5,000,000 is a multiple of 8, so 625,000 steps
        // cover the whole buffer; another size could leave up to seven zero bytes at the end.
        for (std::size_t j = 0; j + 8 <= bytes.size(); j += 8) {
            const std::uint64_t v = rng();
            std::memcpy(bytes.data() + j, &v, 8);
        }
        ComicElement panel = new_element(ElementKind::Panel, 100 + i, 100 + i);
        attach_element_photo(panel, std::move(bytes));
        page.elements.push_back(std::move(panel));
    }
    return p;
}

void run_save(benchmark::State& state, const ComicProject& project, const char* name) {
    const fs::path path = bench_path(name);
    for (auto _ : state) {
        auto saved = save_project_file(project, path);
        if (!saved) state.SkipWithError(saved.error().c_str());
    }
    // The rate uses the size of the file left by the last save, so it has to be read before the
    // file is removed.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size(path)));
    fs::remove(path);
}

void run_load(benchmark::State& state, const ComicProject& project, const char* name) {
    const fs::path path = bench_path(name);
    // Writing the file before the timed loop leaves only the opening in the figure.
    if (auto saved = save_project_file(project, path); !saved) {
        state.SkipWithError(saved.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto loaded = load_project_file(path);
        if (!loaded) state.SkipWithError(loaded.error().c_str());
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size(path)));
    fs::remove(path);
}

void BM_SaveSample(benchmark::State& state) {
    // The temporary project is built before run_save starts its loop and lives until it returns,
    // so building it is not timed.
    run_save(state, sample_project(), "sample-save.vantrelo");
}
void BM_OpenSample(benchmark::State& state) {
    run_load(state, sample_project(), "sample-open.vantrelo");
}
void BM_SaveTwentyPhotos(benchmark::State& state) {
    run_save(state, heavy_project(), "heavy-save.vantrelo");
}
void BM_OpenTwentyPhotos(benchmark::State& state) {
    run_load(state, heavy_project(), "heavy-open.vantrelo");
}

BENCHMARK(BM_SaveSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSample)->Unit(benchmark::kMillisecond);
// Five passes are fixed here instead of a count chosen by the library; each handles about 100 MB
// of photo bytes (20 x 5,000,000).
BENCHMARK(BM_SaveTwentyPhotos)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenTwentyPhotos)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
