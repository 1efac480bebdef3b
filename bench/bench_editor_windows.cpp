// The dialog windows' costs in headless editor frames: the frames drawn while
// a 10-page export at 300 DPI runs in the background (each should stay well
// under 16 ms), and the frame that first opens the asset library on "All",
// which renders its 55 thumbnails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <vector>

#include "editor/harness.h"
#include "editor/jobs/export_job.h"

namespace {

using namespace vantrelo;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ten pages: the sample page with its photos, nine times more with fresh ids.
void make_ten_pages(ComicProject& project) {
    const ComicPage sample = project.pages.front();
    while (project.pages.size() < 10) {
        ComicPage copy = sample;
        copy.id = Uuid::new_v4();
        for (ComicElement& element : copy.elements) element.id = Uuid::new_v4();
        project.pages.push_back(std::move(copy));
    }
}

void report(benchmark::State& state, std::vector<double> frame_ms) {
    if (frame_ms.empty()) return;
    std::sort(frame_ms.begin(), frame_ms.end());
    state.counters["frames"] = double(frame_ms.size());
    state.counters["mean_ms"] =
        std::accumulate(frame_ms.begin(), frame_ms.end(), 0.0) / double(frame_ms.size());
    state.counters["p99_ms"] = frame_ms[std::min(frame_ms.size() - 1, frame_ms.size() * 99 / 100)];
    state.counters["max_ms"] = frame_ms.back();
}

void BM_FramesWhileExporting(benchmark::State& state) {
    const bool exporting = state.range(0) != 0;
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "vantrelo-bench-windows.pdf";
    for (auto _ : state) {
        state.PauseTiming();
        testing::HeadlessEditor editor;
        EditorApp& app = editor.app();
        make_ten_pages(app.document.project);
        editor.frames(20);  // thumbnails and canvas textures settle
        state.ResumeTiming();

        std::vector<double> frame_ms;
        const Clock::time_point started = Clock::now();
        if (exporting) {
            app.export_window.export_as_pdf = true;
            app.export_window.export_dpi = 300;
            editor.host().save_answers.push_back(std::optional<std::filesystem::path>(out));
            // The button's frame copies the document and starts the thread.
            const Clock::time_point start = Clock::now();
            start_export_job(app);
            state.counters["start_ms"] = ms_since(start);
        }
        // Idle frames with a moving pointer, as a user waiting would cause.
        for (int i = 0; exporting ? app.export_job.export_running : i < 300; ++i) {
            editor.move_mouse(ImVec2(500.0f + float(i % 200), 400.0f));
            const Clock::time_point frame_start = Clock::now();
            editor.frame();
            frame_ms.push_back(ms_since(frame_start));
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        state.counters["run_s"] = ms_since(started) / 1000.0;
        if (exporting) {
            if (!(app.export_window.export_outcome && *app.export_window.export_outcome)) {
                state.SkipWithError("the export failed");
                return;
            }
            state.counters["pages"] = double((*app.export_window.export_outcome)->page_count);
        }
        report(state, std::move(frame_ms));
    }
    std::filesystem::remove(out);
}
BENCHMARK(BM_FramesWhileExporting)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("exporting")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FirstAllTabFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        testing::HeadlessEditor editor;
        EditorApp& app = editor.app();
        editor.frames(10);
        const int uploaded = editor.host().textures().uploaded;
        app.library.show_asset_library = true;
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        editor.frame();
        state.counters["frame_ms"] = ms_since(start);
        state.counters["thumbnails"] = double(editor.host().textures().uploaded - uploaded);

        state.PauseTiming();
        const Clock::time_point next = Clock::now();
        editor.frame();
        state.counters["next_frame_ms"] = ms_since(next);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstAllTabFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
