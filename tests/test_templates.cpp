/*
 * Checks the layout template look-ups (name, group, panel rectangles, colours) and the pages built
 * from them against expected values. The first half compares the look-ups with a table in code and
 * with a listing read from disk, both in id order from 0 to 64. The second half calls
 * build_template_page and leans on its element order: panels in rectangle order, then title, then
 * caption, with two extras after those for id 41. Rectangles are fractions of a live area that, on
 * the pages measured here, starts at (28, 98) and stops 28 short of the right and bottom edges.
 * The tests share constants and helpers but no changing state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>

#include "vantrelo/core.h"

namespace vantrelo {
// GoogleTest finds this overload by argument-dependent lookup, so it has to live in the namespace
// of UnitRect and not in the anonymous one below. Seventeen significant digits tell any two
// different doubles apart; with the stream's default of six, two unequal rectangles could print
// alike in a failure message.
void PrintTo(const UnitRect& r, std::ostream* os) {
    *os << std::setprecision(17) << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace vantrelo

using namespace vantrelo;

namespace {

// The gap between neighbouring panels, as a fraction of the area the panels fill. In an even grid
// n panels and n - 1 gaps span 1, so one panel takes (1 - (n - 1) * G) / n. The sizes below hold
// that result as literals or repeat 0.028, so a new gap has to be carried into them by hand.
constexpr double G = 0.028;
// Two in a row: (1 - 0.028) / 2 = 0.486. The second starts at 0.486 + 0.028 = 0.514 and ends at 1.
constexpr double W2 = 0.486;
// Three in a row: 0.944 / 3 has no finite decimal form, so it is computed to full double
// precision, not written out rounded.
const double W3 = (1 - 2 * 0.028) / 3;
// Six in a column: 0.86 / 6, about 0.143333, again without a finite decimal form.
const double H6 = (1 - 5 * 0.028) / 6;
// Four in a column: (1 - 3 * 0.028) / 4 = 0.229. The last one starts at 3 * (0.229 + 0.028) =
// 0.771.
constexpr double Q = 0.229;
constexpr UnitRect kFull{0, 0, 1, 1};

// One expected template. The first and last rectangles pin both ends of its panel list: with a
// single panel they are the same rectangle, and with no panels they stay empty and are not
// compared.
struct CatalogueRow {
    int id;
    const char* name;
    TemplateCategory group;
    std::size_t panels;
    UnitRect first;
    UnitRect last;
};

// Rows run in id order with 13 ids to a group, so the group equals id / 13 in whole numbers: 12
// falls in group 0, 13 in group 1 and 64 in group 4. Grid ends are written as column or row steps;
// for id 5 the last panel sits at (W2 + G, (W3 + G) * 2), about (0.514, 0.6853).
std::vector<CatalogueRow> catalogue_rows() {
    return {
        {0, "Blank Page", 0, 0, {}, {}},
        {1, "Two Columns", 0, 2, {0, 0, W2, 1}, {W2 + G, 0, W2, 1}},
        {2, "Three-Panel Story", 0, 3, {0, 0, 1, W3}, {0, (W3 + G) * 2, 1, W3}},
        {3, "Four-Panel Grid", 0, 4, {0, 0, W2, W2}, {W2 + G, W2 + G, W2, W2}},
        {4, "Hero + Sidebar", 0, 3, {0, 0, 0.64, 1}, {0.668, 0.514, 0.332, 0.486}},
        {5, "Six-Panel Grid", 0, 6, {0, 0, W2, W3}, {W2 + G, (W3 + G) * 2, W2, W3}},
        {6, "Nine-Panel Grid", 0, 9, {0, 0, W3, W3}, {(W3 + G) * 2, (W3 + G) * 2, W3, W3}},
        {7, "Full-Page Panel", 0, 1, kFull, kFull},
        {8, "Two Rows", 0, 2, {0, 0, 1, W2}, {0, W2 + G, 1, W2}},
        {9, "Three Columns", 0, 3, {0, 0, W3, 1}, {(W3 + G) * 2, 0, W3, 1}},
        {10, "Five-Panel Grid", 0, 5, {0, 0, 0.486, 0.31}, {0.514, 0.69, 0.486, 0.31}},
        {11, "Eight-Panel Grid", 0, 8, {0, 0, W2, Q}, {W2 + G, (Q + G) * 3, W2, Q}},
        {12, "Twelve-Panel Grid", 0, 12, {0, 0, W3, Q}, {(W3 + G) * 2, (Q + G) * 3, W3, Q}},
        {13, "Opening Splash", 1, 3, {0, 0, 1, 0.6}, {0.514, 0.628, 0.486, 0.372}},
        {14, "Closing Splash", 1, 3, {0, 0, 0.486, 0.372}, {0, 0.4, 1, 0.6}},
        {15, "Establishing Shot", 1, 4, {0, 0, 1, 0.48}, {0.685, 0.508, 0.315, 0.492}},
        {16, "Reveal", 1, 4, {0, 0, 0.315, 0.492}, {0, 0.52, 1, 0.48}},
        {17, "Five Story Beats", 1, 5, {0, 0, 0.486, 0.31}, {0.514, 0.69, 0.486, 0.31}},
        {18, "Timeline", 1, 5, {0, 0, 1, 0.18}, {0, 0.82, 1, 0.18}},
        {19, "Chapter Opener", 1, 1, kFull, kFull},
        {20, "Opening Triptych", 1, 3, {0, 0, 1, 0.58}, {0.514, 0.608, 0.486, 0.392}},
        {21, "Closing Triptych", 1, 3, {0, 0, 0.486, 0.392}, {0, 0.42, 1, 0.58}},
        {22, "Dialogue Sequence", 1, 6, {0, 0, 0.486, 0.31}, {0.514, 0.676, 0.486, 0.324}},
        {23, "Climax", 1, 5, {0, 0, 0.3, 0.31}, {0.7, 0.766, 0.3, 0.234}},
        {24, "Flashback", 1, 4, {0.08, 0, 0.84, 0.3}, {0.08, 0.7, 0.84, 0.3}},
        {25, "Chapter Mosaic", 1, 5, {0, 0, 0.62, 0.52}, {0.328, 0.548, 0.672, 0.452}},
        {26, "Center Stage", 2, 5, {0, 0, 0.28, 0.3}, {0.72, 0.7, 0.28, 0.3}},
        {27, "Photo Triptych", 2, 3, {0, 0, W3, 1}, {(W3 + G) * 2, 0, W3, 1}},
        {28, "Portrait Feature", 2, 4, {0, 0, 0.67, 1}, {0.698, 0.676, 0.302, 0.324}},
        {29, "Landscape Feature", 2, 4, {0, 0, 1, 0.66}, {0.685, 0.688, 0.315, 0.312}},
        {30, "Travel Diary", 2, 4, {0, 0, 0.58, 0.48}, {0.42, 0.508, 0.58, 0.492}},
        {31, "Journal Four", 2, 4, {0, 0, W2, W2}, {W2 + G, W2 + G, W2, W2}},
        {32, "Before & After", 2, 2, {0, 0, W2, 1}, {W2 + G, 0, W2, 1}},
        {33, "Polaroid Four", 2, 4, {0.02, 0, 0.44, 0.46}, {0.52, 0.51, 0.44, 0.46}},
        {34, "Contact Sheet", 2, 6, {0, 0, W3, W2}, {(W3 + G) * 2, W2 + G, W3, W2}},
        {35, "Family Album", 2, 5, {0, 0, 0.58, 0.56}, {0.42, 0.588, 0.58, 0.412}},
        {36, "Panorama Story", 2, 3, {0, 0, 1, 0.48}, {0.514, 0.508, 0.486, 0.492}},
        {37, "Portrait Pair", 2, 3, {0, 0, 0.486, 0.78}, {0, 0.808, 1, 0.192}},
        {38, "Scrapbook", 2, 6, {0.02, 0, 0.4, 0.31}, {0.51, 0.71, 0.47, 0.27}},
        {39, "Left Action Rail", 3, 4, {0, 0, 0.3, 0.31}, {0.328, 0, 0.672, 1}},
        {40, "Right Action Rail", 3, 4, {0, 0, 0.672, 1}, {0.7, 0.676, 0.3, 0.324}},
        {41, "Action Splash", 3, 4, {0, 0, 1, 0.72}, {0.685, 0.748, 0.315, 0.252}},
        {42, "Manga Four", 3, 4, {0, 0, 0.57, 0.46}, {0.43, 0.488, 0.57, 0.512}},
        {43, "Webtoon Six", 3, 6, {0, 0, 1, H6}, {0, (H6 + G) * 5, 1, H6}},
        {44, "Asymmetric Seven", 3, 7, {0, 0, 0.62, 0.34}, {0.508, 0.676, 0.492, 0.324}},
        {45, "Cinematic Strips", 3, 4, {0, 0, 1, Q}, {0, (Q + G) * 3, 1, Q}},
        {46, "Diagonal Duel", 3, 4, {0, 0, 0.6, 0.47}, {0.4, 0.53, 0.6, 0.47}},
        {47, "Impact Center", 3, 5, {0, 0, 0.3, 0.3}, {0.7, 0.7, 0.3, 0.3}},
        {48, "Speedline Five", 3, 5, {0, 0, 1, 0.4}, {0.685, 0.728, 0.315, 0.272}},
        {49, "Manga Six", 3, 6, {0, 0, 0.57, 0.3}, {0.598, 0.7, 0.402, 0.3}},
        {50, "Chase Sequence", 3, 7, {0, 0, 0.65, 0.26}, {0.772, 0.636, 0.228, 0.364}},
        {51, "Villain Reveal", 3, 4, {0, 0, 0.3, 0.26}, {0.12, 0.288, 0.76, 0.712}},
        {52, "Tutorial Steps", 4, 6, {0, 0, W2, W3}, {W2 + G, (W3 + G) * 2, W2, W3}},
        {53, "Interview", 4, 5, {0, 0, 1, 0.38}, {0.514, 0.72, 0.486, 0.28}},
        {54, "Portrait Poster", 4, 1, kFull, kFull},
        {55, "Movie Poster", 4, 1, kFull, kFull},
        {56, "Album Cover", 4, 1, kFull, kFull},
        {57, "Square Story", 4, 4, {0, 0, W2, W2}, {W2 + G, W2 + G, W2, W2}},
        {58, "Storyboard", 4, 3, {0, 0, 1, W3}, {0, (W3 + G) * 2, 1, W3}},
        {59, "Newsletter", 4, 5, {0, 0, 1, 0.24}, {0, 0.756, 1, 0.244}},
        {60, "Science Report", 4, 6, {0, 0, 1, 0.2}, {0.514, 0.616, 0.486, 0.384}},
        {61, "Skills Sheet", 4, 6, {0, 0, 1, 0.18}, {0.685, 0.606, 0.315, 0.394}},
        {62, "Recipe Card", 4, 4, {0, 0, 1, 0.44}, {0.388, 0.748, 0.612, 0.252}},
        {63, "Event Flyer", 4, 3, {0, 0, 1, 0.68}, {0.514, 0.708, 0.486, 0.292}},
        {64, "Social Carousel", 4, 5, {0, 0, 1, 0.32}, {0, 0.68, 1, 0.32}},
    };
}

TEST(TemplateCatalogue, EveryIdHasItsNameGroupAndRectangles) {
    const std::vector<CatalogueRow> rows = catalogue_rows();
    // Adding a template to the library without adding a row here stops the test at once.
    ASSERT_EQ(rows.size(), kLayoutTemplateCount);
    for (const CatalogueRow& row : rows) {
        // Puts the id into failure messages raised inside the loop, which would otherwise not say
        // which row was being checked.
        SCOPED_TRACE(row.id);
        const LayoutTemplate id = LayoutTemplate(row.id);
        EXPECT_EQ(template_name(id), row.name);
        EXPECT_EQ(template_category(id), row.group);
        const std::vector<UnitRect> rects = template_panel_rects(id);
        ASSERT_EQ(rects.size(), row.panels);
        // The blank page has no rectangles, and calling front() or back() on an empty vector is
        // undefined.
        if (rects.empty()) continue;
        EXPECT_EQ(rects.front(), row.first);
        EXPECT_EQ(rects.back(), row.last);
        for (const UnitRect& r : rects) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_GT(r.width, 0);
            EXPECT_GT(r.height, 0);
            // The slack absorbs rounding: a position plus a size that add up to 1 on paper, such
            // as 2 * (W3 + G) + W3, may land a hair above 1 in doubles.
            EXPECT_LE(r.x + r.width, 1 + 1e-12) << ::testing::PrintToString(r);
            EXPECT_LE(r.y + r.height, 1 + 1e-12) << ::testing::PrintToString(r);
        }
    }
}

// One template as read from the listing: a heading line supplies the id, group and name, and the
// lines after it supply the rectangles in order.
struct ListedTemplate {
    unsigned id = 0;
    unsigned group = 0;
    std::string name;
    std::vector<UnitRect> rects;
};

// The whole catalogue as listed in tests/data/template_panels.txt.
std::vector<ListedTemplate> listed_templates() {
    // If the file cannot be opened, the loop below never runs and the list comes back empty, which
    // the caller's size assertion then reports.
    std::ifstream in(std::filesystem::path(VANTRELO_TEST_DATA_DIR) / "template_panels.txt");
    std::vector<ListedTemplate> listed;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        // A tab marks a heading line, so rectangle lines must separate their numbers with spaces.
        // A tab in one of them would start a new template.
        if (line.find('\t') != std::string::npos) {
            ListedTemplate t;
            fields >> t.id >> t.group;
            // Extraction stops right after the group number, so one separator is still waiting and
            // would become the first character of the name. The name is then read with getline
            // because it may hold spaces: 1, tab, 0, tab, Two Columns gives id 1, group 0 and the
            // whole name.
            fields.ignore(1);
            std::getline(fields, t.name);
            listed.push_back(std::move(t));
        } else if (!listed.empty()) {
            UnitRect r;
            fields >> r.x >> r.y >> r.width >> r.height;
            // A rectangle belongs to the latest heading. One that comes before the first heading
            // is skipped, since there is no entry to add it to.
            listed.back().rects.push_back(r);
        }
    }
    return listed;
}

// Every rectangle of every template, not just the ends of each list: the page
// builder styles panels by their place in it.
TEST(TemplateCatalogue, EveryRectangleInListOrder) {
    const std::vector<ListedTemplate> listed = listed_templates();
    ASSERT_EQ(listed.size(), kLayoutTemplateCount);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const ListedTemplate& t = listed[i];
        SCOPED_TRACE(t.name);
        // Together with the size check, this demands that the listing holds each id once and in
        // ascending order from 0, with no gap or repeat.
        ASSERT_EQ(t.id, i);
        const LayoutTemplate id = LayoutTemplate(t.id);
        EXPECT_EQ(template_name(id), t.name);
        EXPECT_EQ(template_category(id), t.group);
        // Comparing whole vectors covers the count, the order and the values in one step, so two
        // swapped panels fail even when the set of rectangles is right.
        EXPECT_EQ(template_panel_rects(id), t.rects);
    }
}

TEST(TemplateCatalogue, GeneratedPositionsInDoublePrecision) {
    // Ties the constants to written-out decimals, so the comparisons below do not rest on a
    // formula alone. A tolerance of 1e-15 also rules out values that went through float, which are
    // good to only about seven digits.
    EXPECT_NEAR(W3, 0.3146666666666667, 1e-15);
    EXPECT_NEAR(H6, 0.1433333333333333, 1e-15);

    const std::vector<UnitRect> three_columns = template_panel_rects(9);
    // Compared without tolerance, so the library's arithmetic has to round to the very same
    // double. Here 2 * (0.314667 + 0.028) gives about 0.685333.
    EXPECT_EQ(three_columns[2].x, 2 * (W3 + G));
    EXPECT_NEAR(three_columns[2].x, 0.6853333333333333, 1e-15);

    const std::vector<UnitRect> nine = template_panel_rects(6);
    ASSERT_EQ(nine.size(), 9u);
    // In a three-column grid the index is row * 3 + column: 3 is the second row's first panel and
    // 8 is the bottom right corner.
    EXPECT_EQ(nine[3], (UnitRect{0, W3 + G, W3, W3}));
    EXPECT_EQ(nine[8], (UnitRect{2 * (W3 + G), 2 * (W3 + G), W3, W3}));
    // Row by row, left to right.
    EXPECT_EQ(nine[1], (UnitRect{W3 + G, 0, W3, W3}));

    const std::vector<UnitRect> webtoon = template_panel_rects(43);
    ASSERT_EQ(webtoon.size(), 6u);
    // The position is expected as index times step. Adding the step five times instead can round
    // differently in the last bits and fail this line, though it would pass the tolerance on the
    // next one.
    EXPECT_EQ(webtoon[5].y, 5 * (H6 + G));
    EXPECT_NEAR(webtoon[5].y, 0.8566666666666667, 1e-15);

    // A fixed list keeps the middle rectangles in their order too.
    const std::vector<UnitRect> climax = template_panel_rects(23);
    // The full-width middle strip: the top row ends at 0.31, the gap brings it to 0.338, and 0.338
    // + 0.4 + 0.028 = 0.766 is where the bottom row starts.
    EXPECT_EQ(climax[2], (UnitRect{0, 0.338, 1, 0.4}));
}

// Ids in one inner list must keep identical rectangles. Changing the panels of id 3 alone, for
// example, fails here for 31 and 57, so a layout that is meant to drift apart has to leave its
// list.
TEST(TemplateCatalogue, SharedLayoutsMatch) {
    const std::vector<std::vector<int>> same = {{1, 32}, {2, 58},  {3, 31, 57},        {5, 52},
                                                {9, 27}, {10, 17}, {7, 19, 54, 55, 56}};
    for (const auto& ids : same)
        for (int id : ids)
            EXPECT_EQ(template_panel_rects(LayoutTemplate(id)), template_panel_rects(LayoutTemplate(ids[0])))
                << id;
}

TEST(TemplateCatalogue, GroupsAndTheirNames) {
    // Ids 12 and 13 stand on either side of the first group boundary, and 64 is the last id of the
    // last group.
    EXPECT_EQ(template_category(12), 0);
    EXPECT_EQ(template_category(13), 1);
    EXPECT_EQ(template_category(64), 4);
    EXPECT_EQ(template_category_name(0), "Essentials");
    EXPECT_EQ(template_category_name(1), "Story");
    EXPECT_EQ(template_category_name(2), "Photos");
    EXPECT_EQ(template_category_name(3), "Action");
    EXPECT_EQ(template_category_name(4), "Editorial");
    // Groups run from 0 to 4, so 5 is the first number without a name. The value that stands for
    // all categories has none either.
    EXPECT_EQ(template_category_name(5), "");
    EXPECT_EQ(template_category_name(kAllTemplateCategories), "");
    EXPECT_EQ(template_background_hex(4), "#F6FBFF");
    // Panel fills repeat within a group. Group 3 has a cycle of four, so index 6 gives the same
    // colour as index 2.
    EXPECT_EQ(template_panel_fill_hex(3, 6), "#9DDEED");
}

TEST(TemplateCatalogue, IdsPastTheCatalogueAreRefused) {
    // 65 is the first id past the end, which catches an off-by-one in the range check.
    for (int id : {65, 100, 255}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(is_layout_template(unsigned(id)));
        EXPECT_EQ(template_name(LayoutTemplate(id)), "");
        EXPECT_TRUE(template_panel_rects(LayoutTemplate(id)).empty());
        // The number returned as the group of a refused id is left open here; what counts is that
        // it has no name.
        EXPECT_EQ(template_category_name(template_category(LayoutTemplate(id))), "");
        // Colour look-ups never read past their table.
        EXPECT_EQ(template_background_hex(template_category(LayoutTemplate(id))), "#FFFDF9");

        // A refused id still yields a usable page: it has the size, colour and lack of elements of
        // the blank page, and takes its name from the page number.
        const ComicPage page = build_template_page(LayoutTemplate(id), 4);
        EXPECT_EQ(page.name, "Page 4");
        EXPECT_EQ(page.width, 612);
        EXPECT_EQ(page.height, 792);
        EXPECT_EQ(page.backgroundHex, "#FFFDF9");
        EXPECT_EQ(page.texture, PageTexture::None);
        EXPECT_TRUE(page.elements.empty());
    }
}

// ---------------------------------------------------------------------------
// Page builder

const ComicElement& nth_of_kind(const ComicPage& page, ElementKind kind, std::size_t n = 0) {
    // The count drops only on elements of the wanted kind, because the right side of && is not
    // evaluated for others. On the page of id 41 the kinds at 4 and 6 are Lettering, so n = 1
    // passes over the title and returns element 6. The result refers into the page, so it must not
    // outlive it; a temporary page serves only within one expression.
    for (const ComicElement& e : page.elements)
        if (e.kind == kind && n-- == 0) return e;
    // An exception fails the running test, and it avoids returning a reference to nothing.
    throw std::runtime_error("no such element");
}

TEST(TemplatePage, BlankPage) {
    const ComicPage page = build_template_page(0, 1);
    EXPECT_EQ(page.name, "Page 1");
    EXPECT_EQ(page.width, 612);
    EXPECT_EQ(page.height, 792);
    EXPECT_EQ(page.backgroundHex, "#FFFDF9");
    EXPECT_EQ(page.texture, PageTexture::None);
    EXPECT_EQ(page.bleed, 0);
    EXPECT_EQ(page.safeAreaInset, 18);
    // Id 0 gets no title or caption either, unlike the other templates.
    EXPECT_TRUE(page.elements.empty());
}

TEST(TemplatePage, FourPanelGridGeometry) {
    const ComicPage page = build_template_page(3, 7);
    EXPECT_EQ(page.name, "Page 7");
    ASSERT_EQ(page.elements.size(), 6u);
    // The live area of a 612 x 792 page: 612 - 2 * 28 = 556 wide and 792 - 98 - 28 = 666 high. The
    // larger top margin leaves room for the title and caption.
    const double live_w = 556, live_h = 666;
    const ComicElement& p0 = page.elements[0];
    const ComicElement& p3 = page.elements[3];
    EXPECT_EQ(p0.kind, ElementKind::Panel);
    EXPECT_EQ(p0.frame.origin, (CanvasPoint{28, 98}));
    // The exact comparison repeats the multiplication of fraction by live size; the rounded
    // figures that follow confirm the result independently.
    EXPECT_EQ(p0.frame.size, (CanvasSize{0.486 * live_w, 0.486 * live_h}));
    EXPECT_NEAR(p0.frame.size.width, 270.2, 0.05);
    EXPECT_NEAR(p0.frame.size.height, 323.7, 0.05);
    // The second column starts one panel and one gap in: 28 + 0.514 * 556 = 313.784.
    EXPECT_EQ(p3.frame.origin.x, 28 + (0.486 + 0.028) * live_w);
    EXPECT_NEAR(p3.frame.origin.x, 313.8, 0.05);
    // The last panel ends at the live area's bottom right (584, 764).
    EXPECT_NEAR(p3.frame.origin.x + p3.frame.size.width, 584, 1e-9);
    EXPECT_NEAR(p3.frame.origin.y + p3.frame.size.height, 764, 1e-9);
    for (std::size_t i = 0; i < 4; ++i) {
        const ComicElement& p = page.elements[i];
        EXPECT_EQ(p.fillHex, template_panel_fill_hex(0, i));
        EXPECT_EQ(p.fillPattern, FillPattern::None);
        EXPECT_EQ(p.strokeHex, "#1F2328");
        EXPECT_EQ(p.strokeWidth, 3);
        EXPECT_EQ(p.imageContentMode, ImageContentMode::Fill);
        EXPECT_FALSE(p.freeformPoints);
        EXPECT_FALSE(p.artwork);
    }
    // The loop compares fills with the library's own look-up, so one literal colour is needed to
    // notice if that look-up changes.
    EXPECT_EQ(page.elements[1].fillHex, "#DDE7F5");

    const ComicElement& title = page.elements[4];
    EXPECT_EQ(title.kind, ElementKind::Lettering);
    // The title ends at x = 414, 20 before the caption at 434, and the caption ends at 584, level
    // with the panels. Both end above y = 98, where the panels begin.
    EXPECT_EQ(title.frame, (CanvasRect{{28, 14}, {386, 56}}));
    // The title text is the template's name in capitals.
    EXPECT_EQ(title.text, "FOUR-PANEL GRID");
    EXPECT_EQ(title.fillHex, "#1F2328");
    EXPECT_EQ(title.fontSize, 30);
    EXPECT_EQ(title.rotationDegrees, 0);
    EXPECT_EQ(title.strokeWidth, 1.5);
    EXPECT_EQ(title.letteringWarp, 0);
    EXPECT_EQ(title.letteringDepth, 2);
    EXPECT_EQ(title.fontName, "Bangers-Regular");
    EXPECT_EQ(title.letteringShear, 0.14);
    EXPECT_EQ(title.letteringMode, LetteringMode::Path);
    ASSERT_TRUE(title.artwork);
    EXPECT_EQ(title.artwork->shape, BalloonShape::Headline);
    EXPECT_EQ(title.artwork->gradientEndHex, std::nullopt);

    const ComicElement& caption = page.elements[5];
    EXPECT_EQ(caption.kind, ElementKind::Caption);
    EXPECT_EQ(caption.frame, (CanvasRect{{434, 22}, {150, 38}}));
    EXPECT_EQ(caption.text, "ADD YOUR STORY");
    EXPECT_EQ(caption.fillHex, "#1F2328");
    EXPECT_EQ(caption.fontSize, 14);
    EXPECT_EQ(caption.fontName, "BebasNeue-Regular");
    EXPECT_EQ(caption.artwork->shape, BalloonShape::Box);
    EXPECT_EQ(caption.decorativeCapEnabled, true);
}

// The expected look of one group, checked on a single template from it. An empty title_gradient
// means the title must carry no gradient end colour.
struct GroupCase {
    int id;
    const char* background;
    PageTexture texture;
    const char* title_fill;
    std::optional<std::string> title_gradient;
    const char* caption_fill;
    const char* caption_text;
    BalloonShape caption_shape;
};

TEST(TemplatePage, ColoursAndTexturesByGroup) {
    // One id from each group, in group order: 4, 15, 30, 47 and 60 divided by 13 give 0 to 4.
    const GroupCase cases[] = {
        {4, "#FFFDF9", PageTexture::None, "#1F2328", std::nullopt, "#1F2328", "ADD YOUR STORY",
         BalloonShape::Box},
        {15, "#FFF9EC", PageTexture::Newsprint, "#1F2328", std::nullopt, "#155BD0", "A NEW STORY!",
         BalloonShape::Box},
        {30, "#F5FAFF", PageTexture::None, "#155BD0", "#0347AA", "#155BD0", "YOUR MOMENTS",
         BalloonShape::Box},
        {47, "#FFF9F3", PageTexture::None, "#FF6B57", "#FFE064", "#155BD0", "LET'S GO!", BalloonShape::Slant},
        {60, "#F6FBFF", PageTexture::Halftone, "#1F2328", std::nullopt, "#6A4C93", "ADD YOUR STORY",
         BalloonShape::Box},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.id);
        const ComicPage page = build_template_page(LayoutTemplate(c.id), 2);
        EXPECT_EQ(page.backgroundHex, c.background);
        EXPECT_EQ(page.texture, c.texture);
        const ComicElement& title = nth_of_kind(page, ElementKind::Lettering);
        EXPECT_EQ(title.fillHex, c.title_fill);
        EXPECT_EQ(title.artwork->gradientEndHex, c.title_gradient);
        // Whole-number division gives the group, so of these cases only 47 counts as action and
        // expects the heavier outline, warp and depth.
        const bool action = c.id / 13 == 3;
        EXPECT_EQ(title.strokeWidth, action ? 2.5 : 1.5);
        EXPECT_EQ(title.letteringWarp, action ? 0.22 : 0);
        EXPECT_EQ(title.letteringDepth, action ? 5 : 2);
        const ComicElement& caption = nth_of_kind(page, ElementKind::Caption);
        EXPECT_EQ(caption.fillHex, c.caption_fill);
        EXPECT_EQ(caption.text, c.caption_text);
        EXPECT_EQ(caption.artwork->shape, c.caption_shape);
    }
    // Signs such as + and & pass through the change to capitals untouched.
    EXPECT_EQ(nth_of_kind(build_template_page(4, 1), ElementKind::Lettering).text, "HERO + SIDEBAR");
    EXPECT_EQ(nth_of_kind(build_template_page(32, 1), ElementKind::Lettering).text, "BEFORE & AFTER");
}

TEST(TemplatePage, PageSizesAndTitleWidth) {
    struct SizeCase {
        int id;
        double width, height, title_width;
    };
    // The title width follows the page width less 226: 612 gives 386, 720 gives 494 and 840 gives
    // 614. Id 55 stands for the ordinary page size beside the square and wide ones.
    for (const SizeCase& c :
         {SizeCase{56, 720, 720, 494}, SizeCase{57, 720, 720, 494}, SizeCase{64, 720, 720, 494},
          SizeCase{58, 840, 594, 614}, SizeCase{55, 612, 792, 386}}) {
        SCOPED_TRACE(c.id);
        const ComicPage page = build_template_page(LayoutTemplate(c.id), 1);
        EXPECT_EQ(page.width, c.width);
        EXPECT_EQ(page.height, c.height);
        EXPECT_EQ(nth_of_kind(page, ElementKind::Lettering).frame.size.width, c.title_width);
        // 178 is the caption's width of 150 plus the right margin of 28, so on an 840 wide page
        // the caption starts at 662.
        EXPECT_EQ(nth_of_kind(page, ElementKind::Caption).frame.origin.x, c.width - 178);
    }
    // Storyboard: three full-width rows in the live area 784 x 468.
    const ComicPage storyboard = build_template_page(58, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(storyboard.elements[i].frame.size.width, 784);
        EXPECT_EQ(storyboard.elements[i].frame.size.height, W3 * 468);
    }
    // 98 + 0.685333 * 468 is about 418.74; with a row height of about 147.26 the last row ends at
    // 566, which is 28 above the page's bottom edge.
    EXPECT_EQ(storyboard.elements[2].frame.origin.y, 98 + (W3 + G) * 2 * 468);
}

TEST(TemplatePage, ActionPatternsAndFills) {
    const ComicPage page = build_template_page(43, 3);
    ASSERT_EQ(page.elements.size(), 8u);
    // Four colours in rotation: panels 4 and 5 start the cycle again.
    const char* fills[] = {"#FFE064", "#FFADA1", "#9DDEED", "#C4D5FF", "#FFE064", "#FFADA1"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(page.elements[i].fillHex, fills[i]);
        EXPECT_EQ(page.elements[i].fillPattern, i % 2 ? FillPattern::Halftone : FillPattern::Speedlines);
    }
}

TEST(TemplatePage, StoryPanelsGetPaperEveryThird) {
    const ComicPage page = build_template_page(15, 1);
    EXPECT_EQ(page.texture, PageTexture::Newsprint);
    // Index 0 and index 3 get paper, the two between them none, so the pattern follows the panel's
    // place in the list and not its size.
    EXPECT_EQ(page.elements[0].fillPattern, FillPattern::Paper);
    EXPECT_EQ(page.elements[1].fillPattern, FillPattern::None);
    EXPECT_EQ(page.elements[2].fillPattern, FillPattern::None);
    EXPECT_EQ(page.elements[3].fillPattern, FillPattern::Paper);
}

TEST(TemplatePage, SlantedCornersOnMangaDuelAndChase) {
    // Named for the panel index counted from 0. Odd panels have the top left corner moved in by
    // 0.08 and even ones the bottom right, so where an even panel stands to the left of an odd
    // one, the two facing edges lean the same way.
    const std::vector<CanvasPoint> odd = {{0.08, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<CanvasPoint> even = {{0, 0}, {1, 0}, {0.92, 1}, {0, 1}};
    for (int id : {42, 46, 50}) {
        const ComicPage page = build_template_page(LayoutTemplate(id), 1);
        const std::size_t panels = template_panel_rects(LayoutTemplate(id)).size();
        for (std::size_t i = 0; i < panels; ++i) {
            // An assertion, because the next line dereferences the optional points.
            ASSERT_TRUE(page.elements[i].freeformPoints) << id << " " << i;
            EXPECT_EQ(*page.elements[i].freeformPoints, i % 2 ? odd : even) << id << " " << i;
        }
    }
    // Id 49 is also a manga layout in the same group but keeps straight corners: the slant belongs
    // to particular ids, not to the group or the word in the name.
    EXPECT_FALSE(build_template_page(49, 1).elements[0].freeformPoints);
}

TEST(TemplatePage, CollagePanelsGetWhiteBorderAndTilt) {
    for (int id : {33, 38}) {
        const ComicPage page = build_template_page(LayoutTemplate(id), 1);
        const std::size_t panels = template_panel_rects(LayoutTemplate(id)).size();
        for (std::size_t i = 0; i < panels; ++i) {
            const ComicElement& p = page.elements[i];
            EXPECT_EQ(p.strokeHex, "#FFFFFF");
            EXPECT_EQ(p.strokeWidth, 7);
            // The tilt alternates by index, starting with -2.5 for the first panel.
            EXPECT_EQ(p.rotationDegrees, i % 2 ? 2.5 : -2.5);
            // Collage panels carry artwork, which the plain grid panels above do not, and it has
            // to be present before its fields are read.
            ASSERT_TRUE(p.artwork);
            EXPECT_EQ(p.artwork->shape, BalloonShape::Box);
            EXPECT_EQ(p.artwork->textHex, "#10131D");
            EXPECT_EQ(p.artwork->gradientEndHex, std::nullopt);
            EXPECT_TRUE(p.artwork->shadow);
            EXPECT_EQ(p.artwork->nextBalloonId, std::nullopt);
            EXPECT_EQ(p.artwork->bridgeBend, 0);
        }
    }
}

TEST(TemplatePage, ActionSplashExtras) {
    const ComicPage page = build_template_page(41, 2);
    // Four panels, title and caption make 6, and this template adds 2. The fixed indexes below
    // depend on that count.
    ASSERT_EQ(page.elements.size(), 8u);
    const std::vector<ElementKind> kinds = {
        ElementKind::Panel,     ElementKind::Panel,   ElementKind::Panel,     ElementKind::Panel,
        ElementKind::Lettering, ElementKind::Caption, ElementKind::Lettering, ElementKind::Balloon};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(page.elements[i].kind, kinds[i]) << i;

    // Both extras lie over the first panel, which runs from y = 98 to 98 + 0.72 * 666, about
    // 577.5. They come last in the list, after the title and caption.
    const ComicElement& kapow = page.elements[6];
    EXPECT_EQ(kapow.frame, (CanvasRect{{344, 288}, {230, 110}}));
    EXPECT_EQ(kapow.text, "KAPOW!");
    EXPECT_EQ(kapow.fillHex, "#FFD60A");
    EXPECT_EQ(kapow.fontSize, 48);
    EXPECT_EQ(kapow.rotationDegrees, -7);
    EXPECT_EQ(kapow.letteringWarp, 0.35);
    EXPECT_EQ(kapow.letteringDepth, 6);
    EXPECT_EQ(kapow.artwork->gradientEndHex, "#FF6B57");

    const ComicElement& balloon = page.elements[7];
    EXPECT_EQ(balloon.frame, (CanvasRect{{52, 126}, {180, 100}}));
    EXPECT_EQ(balloon.text, "LOOK OUT!");
    EXPECT_EQ(balloon.artwork->shape, BalloonShape::Burst);
    EXPECT_EQ(balloon.artwork->gradientEndHex, "#FFE064");
    ASSERT_TRUE(balloon.balloonTails);
    ASSERT_EQ(balloon.balloonTails->size(), 1u);
    const ComicBalloonTail& tail = balloon.balloonTails->front();
    EXPECT_EQ(tail.tip, (CanvasPoint{0.75, 1.38}));
    EXPECT_EQ(tail.anchor, 0.38);
    EXPECT_EQ(tail.length, 0.28);
    EXPECT_EQ(tail.width, 0.24);
    EXPECT_EQ(tail.bend, 0);
    EXPECT_FALSE(tail.isReversed);
    EXPECT_EQ(tail.style, TailStyle::Lightning);
}

TEST(TemplatePage, EveryTemplateBuildsPanelsThenTitleAndCaption) {
    // Declared outside the loop so that it gathers ids across templates. A page or element id that
    // repeats anywhere in the run makes insert report false.
    std::set<Uuid> ids;
    // Starts at 1 because the blank page has no title or caption to look for.
    for (unsigned id = 1; id < kLayoutTemplateCount; ++id) {
        SCOPED_TRACE(id);
        const ComicPage page = build_template_page(LayoutTemplate(id), id);
        const std::size_t panels = template_panel_rects(LayoutTemplate(id)).size();
        // Must stop the test on a mismatch, since the checks below index up to panels + 1. Id 41
        // has its two extra elements on top of the usual two.
        ASSERT_EQ(page.elements.size(), panels + (id == 41 ? 4 : 2));
        for (std::size_t i = 0; i < panels; ++i) EXPECT_EQ(page.elements[i].kind, ElementKind::Panel);
        EXPECT_EQ(page.elements[panels].kind, ElementKind::Lettering);
        EXPECT_EQ(page.elements[panels + 1].kind, ElementKind::Caption);
        EXPECT_TRUE(ids.insert(page.id).second);
        for (const ComicElement& e : page.elements) EXPECT_TRUE(ids.insert(e.id).second);
    }
}

}  // namespace
