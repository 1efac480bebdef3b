// Read and write throughput of the document's JSON form on a large project:
// 100 pages of 40 elements each, every kind, tails, artwork and photo settings.
#include <benchmark/benchmark.h>

#include "vantrelo/json.h"

using namespace vantrelo;

namespace {

// The shape and texts are the same on every run, but ids and dates are new. Forty elements over
// six kinds give seven each of the first four kinds and six each of the last two.
ComicProject large_project() {
    ComicProject p;
    p.id = Uuid::new_v4();
    p.title = "Rooftop Express — 屋顶快车";
    p.createdAt = DateTime::now_utc();
    p.modifiedAt = p.createdAt;
    // The order matters: the text below is set where i % 6 is 1, which is the balloon.
    const ElementKind kinds[] = {ElementKind::Panel,     ElementKind::Balloon, ElementKind::Caption,
                                 ElementKind::Lettering, ElementKind::Image,   ElementKind::Sticker};
    for (std::uint32_t n = 1; n <= 100; ++n) {
        ComicPage page = new_page(n);
        for (int i = 0; i < 40; ++i) {
            ComicElement e = new_element(kinds[i % 6], 30.5 + i * 13.25, 40.125 + i * 17.75);
            // Quotes, line breaks and characters outside ASCII make the reader and writer go
            // through escapes and multi-byte text.
            e.text = i % 6 == 1 ? "Hold on — the \"express\" leaves at nine!\nRun! 快跑！" : e.text;
            // Angles run from -4.1 to 3.7 degrees, so most have a sign and a fraction to write.
            e.rotationDegrees = (i % 7) * 1.3 - 4.1;
            if (e.kind == ElementKind::Panel) {
                e.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0.05}, {0.97, 1}, {0.02, 0.93}};
                e.imageStoragePath = "Assets/" + e.id.to_string() + ".image";
            }
            if (e.kind == ElementKind::Balloon) {
                ComicBalloonTail t = new_balloon_tail();
                t.tip = CanvasPoint{0.71, 1.35};
                // Relies on new_element() having given a balloon its tail list.
                e.balloonTails->push_back(t);
            }
            page.elements.push_back(std::move(e));
        }
        p.pages.push_back(std::move(page));
    }
    return p;
}

const ComicProject& project() {
    static const ComicProject p = large_project();
    return p;
}

const std::string& text() {
    static const std::string t = write_comic_project_json(project()).value();
    return t;
}

void BM_ParseProject(benchmark::State& state) {
    // Fetched before the loop, so building the project and its text isn't timed.
    const std::string& t = text();
    for (auto _ : state) {
        auto p = parse_project_json(t);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(t.size()));
    state.counters["doc_MB"] = double(t.size()) / 1e6;
}

void BM_WriteProject(benchmark::State& state) {
    const ComicProject& p = project();
    // The text comes from the same project, so its length stands for what every iteration writes.
    const std::size_t size = text().size();
    for (auto _ : state) {
        auto t = write_comic_project_json(p);
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

void BM_WriteElementCompact(benchmark::State& state) {
    // Element 1 is a balloon, with escapes in its text and a tail list.
    const ComicElement& e = project().pages[0].elements[1];
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string s = write_comic_element_json(e);
        bytes += s.size();
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(std::int64_t(bytes));
}

}  // namespace

BENCHMARK(BM_ParseProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteElementCompact);

BENCHMARK_MAIN();
