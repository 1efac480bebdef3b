// Documents crafted to cost memory or time: each small hostile document is
// opened, rendered and exported, and what it could cost is checked by count
// (refusals, pattern units, decodes, pages alive at once), never by the clock.
#include <gtest/gtest.h>

#include <png.h>

#include <cairo.h>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/page_source.h"
#include "hostile_documents.h"
#include "json/reader.h"
#include "photo/photo_cache.h"
#include "photo_fixtures.h"
#include "render/drawable_photos.h"
#include "render/element_parts.h"
#include "render/patterns.h"
#include "test_folder.h"
#include "vantrelo/core.h"

using namespace vantrelo;
namespace fs = std::filesystem;

namespace {

const RenderFonts& fonts() {
    static const RenderFonts f = load_render_fonts();
    return f;
}

ComicProject project_of(std::vector<ComicElement> elements) {
    ComicProject project = sample_project();
    project.title = "Hostile";
    project.pages.assign(1, new_page(1));
    project.pages[0].elements = std::move(elements);
    return project;
}

ComicElement balloon_with_tails(std::size_t tails) {
    ComicElement e = new_element(ElementKind::Balloon, 306, 396);
    e.balloonTails = std::vector<ComicBalloonTail>(tails);
    return e;
}

struct HostileCase {
    const char* name;
    ComicProject project;
    // A refused document is the written one with `extra` put in after the
    // first `list` key's bracket, as an attacker would edit it.
    const char* list = nullptr;
    const char* extra = nullptr;
    const char* refusal = nullptr;  // part of the open's error
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<HostileCase> hostile_cases() {
    std::vector<HostileCase> cases;
    cases.push_back({"points_at_bound", project_of({hostile::zigzag_panel(json::kMaxFreeformPoints)})});
    cases.push_back(
        {"points_past_bound", project_of({hostile::zigzag_panel(json::kMaxFreeformPoints)}),
         "\"freeformPoints\": [", R"({"x": 0, "y": 0},)",
         "Invalid document JSON: too many freeform points: an element holds more than 10000 at line "});
    cases.push_back({"tails_at_bound", project_of({balloon_with_tails(json::kMaxBalloonTails)})});
    cases.push_back(
        {"tails_past_bound", project_of({balloon_with_tails(json::kMaxBalloonTails)}), "\"balloonTails\": [",
         "{},", "Invalid document JSON: too many balloon tails: an element holds more than 1000 at line "});
    {
        // Many small patterned panels: the page's pattern budget runs out.
        std::vector<ComicElement> panels;
        for (int i = 0; i < 400; ++i) {
            ComicElement e = new_element(ElementKind::Panel, 0, 0);
            e.frame = {{0, 0}, {612, 792}};
            e.fillPattern = FillPattern(1 + i % 4);
            panels.push_back(std::move(e));
        }
        cases.push_back({"patterned_panels", project_of(std::move(panels)), nullptr});
    }
    return cases;
}

class HostileDocuments : public ::testing::TestWithParam<HostileCase> {};

// Written as plain JSON text (the save refuses what the reader refuses), then
// opened, rendered and exported like a downloaded file.
TEST_P(HostileDocuments, OpenRenderAndExport) {
    const HostileCase& c = GetParam();
    const fs::path dir = test_support::fresh_test_folder("hostile");
    const fs::path file = dir / "document.json";
    {
        auto text = write_comic_project_json(c.project);
        ASSERT_TRUE(text.has_value()) << text.error();
        if (c.extra) {
            const std::size_t at = text->find(c.list);
            ASSERT_NE(at, std::string::npos);
            text->insert(at + std::strlen(c.list), c.extra);
        }
        std::ofstream out(file, std::ios::binary);
        out << *text;
    }
    const auto opened = load_project_file(file);
    if (c.refusal) {
        ASSERT_FALSE(opened.has_value());
        EXPECT_NE(opened.error().find(c.refusal), std::string::npos) << opened.error();
        return;
    }
    ASSERT_TRUE(opened.has_value()) << opened.error();
    EXPECT_EQ(opened->pages, c.project.pages);
    ASSERT_TRUE(render_page_pixmap(opened->pages[0], 72, fonts()).has_value());
    const auto exported = export_project(*opened, {dir / "out.pdf", 72, true});
    ASSERT_TRUE(exported.has_value()) << exported.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileDocuments, ::testing::ValuesIn(hostile_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileDocumentSave, RefusesWhatCouldNotOpenAgainAndLeavesTheFile) {
    const fs::path dir = test_support::fresh_test_folder("hostile");
    const fs::path path = dir / "p.vantrelo";
    ASSERT_TRUE(save_project_file(project_of({hostile::zigzag_panel(8)}), path));
    const auto before = fs::file_size(path);
    const auto saved =
        save_project_file(project_of({hostile::zigzag_panel(json::kMaxFreeformPoints + 1)}), path);
    ASSERT_FALSE(saved.has_value());
    EXPECT_NE(saved.error().find("field `freeformPoints` holds 10001 entries, more than the 10000"),
              std::string::npos)
        << saved.error();
    EXPECT_EQ(fs::file_size(path), before);
}

// ---------------------------------------------------------------------------
// Pattern budget

std::int64_t units_used(const ComicPage& page, unsigned dpi) {
    auto pixmap =
        Pixmap::create(page_raster_side(page.width, dpi / 72.0f), page_raster_side(page.height, dpi / 72.0f));
    render_detail::PageScope scope{render_detail::kPagePatternUnits, nullptr};
    const float scale = float(dpi) / 72.0f;
    for (const ComicElement& e : page.elements)
        render_detail::render_element_in_page(*pixmap, e, Affine::scale(scale, scale), scale, fonts(), scope);
    return render_detail::kPagePatternUnits - scope.pattern_units_left;
}

TEST(PatternBudget, OrdinaryPagesStayWellWithinAndCrowdedPagesStopAtIt) {
    // Four full-page panels, one of each pattern, at print resolution.
    ComicPage ordinary = new_page(1);
    for (int p = 1; p <= 4; ++p) {
        ComicElement e = new_element(ElementKind::Panel, 0, 0);
        e.frame = {{0, 0}, {612, 792}};
        e.fillPattern = FillPattern(p);
        ordinary.elements.push_back(std::move(e));
    }
    const std::int64_t used = units_used(ordinary, 300);
    EXPECT_GT(used, 0);
    EXPECT_LT(used, render_detail::kPagePatternUnits / 2);

    ComicPage crowded = ordinary;
    for (int i = 0; i < 40; ++i)
        crowded.elements.insert(crowded.elements.end(), ordinary.elements.begin(), ordinary.elements.end());
    // Stopped within the cost of one clip of the budget's end.
    EXPECT_GE(units_used(crowded, 300), render_detail::kPagePatternUnits - 512);
}

TEST(PatternBudget, MarksStopWhenTheUnitsRunOut) {
    render_detail::ElementBox box{0, 0, 612, 792, 306, 396, 1};
    const Path::Bounds visible{0, 0, 612, 792};
    std::int64_t plenty = 1 << 20;
    const auto all = render_detail::fill_pattern_path(FillPattern::Halftone, box, visible, 1.0f, plenty);
    std::int64_t few = 100;
    const auto some = render_detail::fill_pattern_path(FillPattern::Halftone, box, visible, 1.0f, few);
    // Each dot is a move, four curves and a close.
    EXPECT_EQ(some.path.verbs().size(), 100u * 6);
    EXPECT_GT(all.path.verbs().size(), some.path.verbs().size());
    EXPECT_EQ(few, 0);
}

// ---------------------------------------------------------------------------
// Long outlines are stroked in pieces: the result matches one stroke.

// A closed contour of 5000 corners waving around a circle of radius `base`.
void add_wavy_ring(Path& path, double base) {
    for (int i = 0; i < 5000; ++i) {
        const double a = 2 * M_PI * i / 5000;
        const double r = base + 20 * std::sin(a * 37);
        const float x = float(256 + r * std::cos(a)), y = float(256 + r * std::sin(a));
        if (i == 0)
            path.move_to(x, y);
        else
            path.line_to(x, y);
    }
    path.close();
}

void stroke_directly(Pixmap& pixmap, const Path& path, float width, std::span<const float> dashes) {
    cairo_t* cr = cairo_create(pixmap.surface());
    path.append_to(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    std::vector<double> d(dashes.begin(), dashes.end());
    if (!d.empty()) cairo_set_dash(cr, d.data(), int(d.size()), 0.0);
    cairo_stroke(cr);
    cairo_destroy(cr);
    pixmap.mark_dirty();
}

TEST(LongOutlines, StrokedInPiecesLikeOneStroke) {
    // Two wavy rings of 5000 corners each, solid and dashed: the dashes start
    // afresh with each ring and run on from piece to piece.
    Path ring;
    for (const double base : {200.0, 120.0}) add_wavy_ring(ring, base);
    for (StrokeStyle style : {StrokeStyle::Clean, StrokeStyle::Dashed}) {
        auto pieces = Pixmap::create(512, 512);
        auto whole = Pixmap::create(512, 512);
        stroke_path_styled(*pieces, ring, {0, 0, 0, 255}, 1.0f, 3.0f, style, Affine{});
        stroke_directly(*whole, ring, 3.0f, stroke_dash_intervals(style, 3.0f));
        int worst = 0;
        long differing = 0, inked = 0;
        for (std::uint32_t y = 0; y < 512; ++y)
            for (std::uint32_t x = 0; x < 512; ++x) {
                const int d = std::abs(int(pieces->pixel(x, y).a) - int(whole->pixel(x, y).a));
                worst = std::max(worst, d);
                differing += d > 2;
                inked += whole->pixel(x, y).a > 0;
            }
        EXPECT_GT(inked, 5000);
        // Pieces meet in the union of their coverage, and dash ends may move
        // by a fraction of a pixel (lengths summed here, not by cairo); a dash
        // out of step would differ over half a ring.
        EXPECT_LE(differing, inked / 20) << int(style);
        EXPECT_LE(worst, 128) << int(style);
    }
}

TEST(LongOutlines, PatternsInsideThemLikeThroughAClip) {
    // A wavy disc of 5000 corners holding halftone dots.
    Path outline;
    add_wavy_ring(outline, 200);
    const render_detail::ElementBox box{36, 36, 440, 440, 256, 256, 1};
    auto masked = Pixmap::create(512, 512);
    std::int64_t units = render_detail::kPagePatternUnits;
    render_detail::draw_fill_pattern(*masked, outline, FillPattern::Halftone, {0, 0, 0, 255}, box, Affine{},
                                     units);

    auto clipped = Pixmap::create(512, 512);
    std::int64_t more = render_detail::kPagePatternUnits;
    const auto dots =
        render_detail::fill_pattern_path(FillPattern::Halftone, box, {0, 0, 512, 512}, 1.0f, more);
    cairo_t* cr = cairo_create(clipped->surface());
    outline.append_to(cr);
    cairo_clip(cr);
    dots.path.append_to(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 56 / 255.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    clipped->mark_dirty();

    long differing = 0, inked = 0;
    for (std::uint32_t y = 0; y < 512; ++y)
        for (std::uint32_t x = 0; x < 512; ++x) {
            differing += std::abs(int(masked->pixel(x, y).a) - int(clipped->pixel(x, y).a)) > 2;
            inked += clipped->pixel(x, y).a > 0;
        }
    EXPECT_GT(inked, 10000);
    // Coverages multiplied, not shapes intersected: only cut dots' edges differ.
    EXPECT_LE(differing, inked / 50);
}

// ---------------------------------------------------------------------------
// A photo shared by several elements of a page is decoded once.

SharedBytes large_photo() {
    // Larger decoded than the decoded-photo cache keeps (half of its bytes).
    const std::uint32_t side = 4200;
    std::vector<std::uint8_t> rows(std::size_t(side) * side * 3, 90);
    auto layout = fixtures::png_layout(side, side, PNG_COLOR_TYPE_RGB, 8);
    layout.rows = rows.data();
    return SharedBytes(fixtures::encode_png(layout));
}

TEST(SharedPhotos, DecodedOncePerPageWhateverTheCaches) {
    const SharedBytes photo = large_photo();
    ASSERT_GT(std::size_t(4200) * 4200 * 4, detail::kDecodedPhotoBytes / 2);
    std::vector<ComicElement> panels;
    for (int i = 0; i < 6; ++i) {
        ComicElement e = new_element(ElementKind::Panel, 100 + 60 * i, 100);
        e.imageBytes = photo;
        // Each its own setting, so that no processed result can be shared.
        e.imageExposure = 0.1 * i;
        panels.push_back(std::move(e));
    }
    const ComicProject project = project_of(panels);
    render_detail::clear_drawable_photos();
    detail::clear_photo_cache();
    const std::uint64_t before = detail::decoded_image_count();
    ASSERT_TRUE(render_page_pixmap(project.pages[0], 36, fonts()).has_value());
    EXPECT_EQ(detail::decoded_image_count() - before, 1u);
}

// ---------------------------------------------------------------------------
// Pages render ahead only while their rasters fit the budget.

TEST(RenderAhead, LargePagesRenderOneAtATime) {
    // Each page alone takes more than half the budget: no two may be alive.
    std::vector<ComicPage> pages(5, new_page(1));
    const double side = std::sqrt(double(export_detail::kAheadPixels) * 0.6);
    for (ComicPage& p : pages) p.width = p.height = side;
    std::atomic<std::size_t> released{0};
    std::atomic<int> overlaps{0};
    std::atomic<std::size_t> started{0};
    auto factory = [&] {
        return [&](const ComicPage&, std::uint32_t) -> std::expected<Pixmap, std::string> {
            const std::size_t index = started++;
            if (released.load() < index) ++overlaps;
            return Pixmap::create(24, 24);
        };
    };
    {
        export_detail::PageSource source(pages, 72, factory, 3);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            auto raster = source.next();
            ASSERT_TRUE(raster.has_value());
            // Stands for the time spent writing the page.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            released = i + 1;
        }
    }
    EXPECT_EQ(overlaps.load(), 0);
}

}  // namespace
