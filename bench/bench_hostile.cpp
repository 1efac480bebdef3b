// Hostile documents: wall time and peak resident memory of each case, run in
// a child process of its own so that one case's memory never counts for the
// next. Not a Google Benchmark: each case runs once, as a user would meet it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hostile_documents.h"
#include "vantrelo/core.h"

namespace {

using namespace vantrelo;

// The fonts load on the first call and stay for the life of the process. The parent doesn't call
// this itself, so each forked child loads its own copy, and measure() makes that first call before
// it starts the clock.
const RenderFonts& fonts() {
    static const RenderFonts f = load_render_fonts();
    return f;
}

// Takes the list by value and moves it into the page, so callers can move in thousands of elements
// without copying them. It replaces whatever elements new_page() put there.
ComicPage page_of(std::vector<ComicElement> elements) {
    ComicPage page = new_page(1);
    page.elements = std::move(elements);
    return page;
}

// The pixmap is dropped at once, since only the cost of making it matters. A failed render prints
// a note and the case still gets its row, so read the time beside such a note as the time to the
// failure.
void render(const ComicPage& page, unsigned dpi) {
    if (!render_page_pixmap(page, dpi, fonts())) std::printf("  (render failed)\n");
}

// The document of 2,000,000 list entries: 1998 balloons of 1000 empty tails.
std::string lists_at_bound() {
    std::string text = R"({"id":"00000000-0000-4000-8000-000000000001","title":"t",)"
                       R"("createdAt":"2024-01-02T03:04:05Z","modifiedAt":"2024-01-02T03:04:05Z","pages":[)"
                       R"({"id":"00000000-0000-4000-8000-000000000002","name":"p","elements":[)";
    for (int e = 0; e < 1998; ++e) {
        if (e) text += ',';
        text += R"({"id":"00000000-0000-4000-8000-000000000003","kind":"balloon",)"
                R"("frame":[[0,0],[100,60]],"balloonTails":[{})";
        // The first empty tail is already in the text above, so this loop adds the other 999 with
        // their leading commas.
        for (int t = 1; t < 1000; ++t) text += ",{}";
        text += "]}";
    }
    // Closes, in order, the element list, the page, the page list and the document.
    return text + "]}]}";
}

// As many plain elements as the lists allow: what memory a document at the bound costs.
std::string elements_at_bound() {
    std::string text = R"({"id":"00000000-0000-4000-8000-000000000001","title":"t",)"
                       R"("createdAt":"2024-01-02T03:04:05Z","modifiedAt":"2024-01-02T03:04:05Z","pages":[)"
                       R"({"id":"00000000-0000-4000-8000-000000000002","name":"p","elements":[)";
    // The single page is itself a list entry, so 1 + 1,999,999 makes 2,000,000 entries.
    for (int e = 0; e < 1'999'999; ++e) {
        if (e) text += ',';
        text += R"({"id":"00000000-0000-4000-8000-000000000003","kind":"panel","frame":[[0,0],[1,1]]})";
    }
    return text + "]}]}";
}

SharedBytes flat_photo(std::uint32_t w, std::uint32_t h) {
    // A flat grey BMP needs no encoder: header, then rows.
    std::vector<std::uint8_t> b(54);
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 +
    // 3) & ~3 = 16, while a width of 64 needs 192 and stays at 192.
    const std::uint32_t row = (w * 3 + 3) & ~3u;
    // Writes the low n bytes of v at offset `at`, least significant byte first, as BMP fields are
    // stored. The header bytes must already exist, because nothing here grows the vector.
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    // The sizes are 32-bit sums. The largest photo built here, 12000 x 10000, has rows of 36,000
    // bytes and comes to 360,000,054 bytes, which fits.
    put(2, 54 + row * h, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, row * h, 4);
    // Growing the vector keeps the 54 header bytes and sets every byte after them to 120. Equal
    // blue, green and red give grey, and the padding gets the same value.
    b.resize(54 + std::size_t(row) * h, 120);
    return SharedBytes(std::move(b));
}

// 2000 panels of `side` points, the four patterns in turn, spread over the page.
void patterned_page(double side) {
    std::vector<ComicElement> panels;
    for (int i = 0; i < 2000; ++i) {
        ComicElement e = new_element(ElementKind::Panel, 0, 0);
        // The divisors 16 and 12 put the last column and row flush with the far edges. With a side
        // of 200, x runs from 0 to 412 in steps of 25.75. With 612, x is 0 for every panel and
        // only y changes. As 17 and 13 share no factor, positions repeat only after 221 panels.
        e.frame = {{((612.0 - side) * (i % 17)) / 16.0, ((792.0 - side) * (i % 13)) / 12.0}, {side, side}};
        // Gives the pattern values 1 to 4 in turn and leaves out 0.
        e.fillPattern = FillPattern(1 + i % 4);
        panels.push_back(std::move(e));
    }
    render(page_of(std::move(panels)), 300);
}

// One 120-megapixel photo (the most a photo may have) in 30 panels of a page.
void shared_photo_page(bool own_settings) {
    const SharedBytes photo = flat_photo(12000, 10000);
    std::vector<ComicElement> panels;
    for (int i = 0; i < 30; ++i) {
        // Six columns by five rows: the last panel, i = 29, lands at x = 60 + 90 * 5 = 510 and y =
        // 80 + 130 * 4 = 600.
        ComicElement e = new_element(ElementKind::Panel, 60 + 90 * (i % 6), 80 + 130 * (i / 6));
        e.imageBytes = photo;
        // Exposures run from 0 to 1.45 with no two alike, so a picture adjusted for one panel
        // doesn't suit another. Without this, all 30 panels ask for the same photo with the same
        // settings.
        if (own_settings) e.imageExposure = 0.05 * i;
        panels.push_back(std::move(e));
    }
    render(page_of(std::move(panels)), 150);
}

struct Case {
    const char* name;
    std::function<void()> run;
};

void measure(const Case& c) {
    // The child inherits a copy of the output buffer and flushes it later, so text still waiting
    // here would be printed twice.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        fonts();
        const auto t0 = std::chrono::steady_clock::now();
        c.run();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        rusage ru{};
        // Linux reports ru_maxrss in kilobytes, hence the division by 1024. It is the peak of the
        // whole child, so the fonts count in it although their loading time does not.
        getrusage(RUSAGE_SELF, &ru);
        std::printf("%-44s %9.3f s %9.1f MB\n", c.name, s, double(ru.ru_maxrss) / 1024.0);
        std::fflush(stdout);
        // Leaves without running static destructors or flushing streams, which is why the row is
        // flushed by hand just before.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that crashed or was killed printed no row of its own, so the parent prints one. The
    // status is the raw wait value, for example 9 for a child ended by signal 9.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("%-44s failed (status %d)\n", c.name, status);
}

}  // namespace

int main(int argc, char** argv) {
    // An argument runs only the cases whose name holds it.
    const std::string only = argc > 1 ? argv[1] : "";
    // Documents and pages are built inside the lambdas, so that work happens in the child and
    // counts in both its time and its memory.
    const std::vector<Case> cases = {
        {"open: 2,000,000 list entries (tails)",
         [] {
             const std::string text = lists_at_bound();
             if (!parse_project_json(text)) std::printf("  (refused)\n");
         }},
        {"open: 2,000,001 list entries (refused)",
         [] {
             std::string text = lists_at_bound();
             // Finds the tail list of the last balloon and inserts one more empty tail just after
             // its bracket, so that balloon has 1001 tails and the text is still valid JSON.
             text.insert(text.rfind("[{}") + 1, "{},");
             if (parse_project_json(text)) std::printf("  (accepted!)\n");
         }},
        {"open: 1,999,999 plain elements",
         [] {
             const std::string text = elements_at_bound();
             if (!parse_project_json(text)) std::printf("  (refused)\n");
         }},
        {"render 300 DPI: 10,000-point zigzag panel",
         [] { render(page_of({hostile::zigzag_panel(10'000)}), 300); }},
        {"render 300 DPI: 20,000-point zigzag panel",
         [] { render(page_of({hostile::zigzag_panel(20'000)}), 300); }},
        {"render 300 DPI: 2000 patterned panels", [] { patterned_page(200); }},
        {"render 300 DPI: 2000 full-page patterned panels", [] { patterned_page(612); }},
        {"render 300 DPI: 10,000 random points, all parts",
         [] {
             ComicElement e = hostile::zigzag_panel(10'000);
             // A fixed seed gives the same points on every run, which keeps timings comparable.
             // The unsigned arithmetic wraps at 32 bits by definition.
             std::uint32_t state = 1;
             for (CanvasPoint& p : *e.freeformPoints) {
                 state = state * 1664525u + 1013904223u;
                 // Keeps the upper 24 bits and divides by 2^24, so the result is at least 0 and
                 // below 1. The first state is 1015568748, which gives 3967065 / 16777216, about
                 // 0.236.
                 p.x = (state >> 8) / 16777216.0;
                 state = state * 1664525u + 1013904223u;
                 p.y = (state >> 8) / 16777216.0;
             }
             e.artwork = default_artwork();
             e.artwork->shadow = true;
             e.fillPattern = FillPattern::Crosshatch;
             e.imageBytes = flat_photo(64, 64);
             render(page_of({e}), 300);
         }},
        {"render 150 DPI: 120 MP photo in 30 panels", [] { shared_photo_page(false); }},
        {"  the same, each panel its own exposure", [] { shared_photo_page(true); }},
        {"export PDF 300 DPI: 3 pages of 2600 pt + photo",
         [] {
             ComicProject project = sample_project();
             project.pages.clear();
             const SharedBytes photo = flat_photo(8000, 6000);
             for (int p = 0; p < 3; ++p) {
                 ComicPage page = new_page(1);
                 // At 300 DPI a side of 2600 points comes to about 10,833 pixels.
                 page.width = page.height = 2600;
                 ComicElement e = new_element(ElementKind::Panel, 1300, 1300);
                 e.frame = {{100, 100}, {2400, 2400}};
                 e.imageBytes = photo;
                 page.elements.push_back(std::move(e));
                 project.pages.push_back(std::move(page));
             }
             const auto out = export_project(project, {"/tmp/vantrelo-bench-hostile.pdf", 300, true});
             if (!out) std::printf("  (%s)\n", out.error().c_str());
             // Runs after a failed export too, so a partly written file doesn't stay behind.
             std::remove("/tmp/vantrelo-bench-hostile.pdf");
         }},
    };
    std::printf("%-44s %11s %12s\n", "case", "wall", "peak RSS");
    for (const Case& c : cases)
        if (std::string(c.name).find(only) != std::string::npos) measure(c);
}
