/*
 * Checks the lettering pipeline stage by stage: an element's settings are clamped, its text is
 * split into lines, the lines become one glyph path, the path is fitted into the frame, and the
 * result is drawn on a pixmap. The layout and most drawing tests feed it box-shaped synthetic
 * glyphs, so expected coordinates follow from short arithmetic instead of from a font. Drawing
 * tests first ask the layout for the fitted bounds and then look for ink or exact pixel colours
 * relative to them, which means both calls must get the same element settings. The last tests use
 * real faces, where only limits and agreement between two routes can be checked. Several tests
 * also save a PNG for viewing, but the assertions read the pixmap in memory.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <limits>
#include <string>

#include "lettering/glyph_source.h"
#include "lettering/lettering_draw.h"
#include "lettering/lettering_layout.h"
#include "render_test_util.h"
#include "vantrelo/core.h"

using namespace vantrelo;
using namespace vantrelo::lettering_detail;
using vantrelo::test::near_pixel;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Corners run bottom left, bottom right, top right, top left in font units, where y grows upwards.
// Tests that index glyph points rely on this order: point 0 is the bottom left and point 1 the
// bottom right.
GlyphOutline box_outline(float x0, float y0, float x1, float y1) {
    GlyphOutline o;
    const PointF p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // The modulo makes the fourth line end at the first corner, so the contour closes exactly and
    // adds no jump between segments.
    for (int i = 0; i < 4; ++i)
        o.segments.push_back({GlyphSegment::Kind::Line, p[i], {}, {}, p[(i + 1) % 4]});
    o.x_min = x0, o.y_min = y0, o.x_max = x1, o.y_max = y1;
    return o;
}

// Synthetic glyphs with exact numbers: ascent 800 and descent -200, so one font
// unit is S / 1000 points. Letters are 500 x 700 boxes on the baseline with an
// advance of 600; 'I' is a narrow box with an advance below the 0.22 S floor;
// 'O' has a hole (a second contour); a space has no outline.
class BoxGlyphs final : public GlyphSource {
  public:
    float ascent() const override { return 800; }
    float descent() const override { return -200; }
    // The space is 250 units wide, above the floor of 220 units (0.22 S), while 'I' at 50 lies
    // below it. One string can therefore show both an advance that is kept and one that is raised.
    float advance(char32_t c) const override {
        if (c == U' ') return 250;
        if (c == U'I') return 50;
        return 600;
    }
    std::optional<GlyphOutline> outline(char32_t c) const override {
        if (c == U' ') return std::nullopt;
        if (c == U'I') return box_outline(0, 0, 100, 700);
        GlyphOutline o = box_outline(0, 0, 500, 700);
        if (c == U'O') {
            const GlyphOutline hole = box_outline(100, 100, 400, 600);
            // Walking the segments backwards and swapping their ends gives the hole the opposite
            // winding to the outer box. It starts at (100, 100) while the outer box ended at (0,
            // 0), and that jump is what must open a second contour.
            for (auto it = hole.segments.rbegin(); it != hole.segments.rend(); ++it)
                o.segments.push_back({GlyphSegment::Kind::Line, it->to, {}, {}, it->from});
        }
        return o;
    }
};

// The glyph source holds no state, so tests can share this one instance.
const BoxGlyphs kBoxes;

// Depth is set to 0 here, and tests that need warp, shear or tilt set them on the returned copy.
LetteringSettings plain(float size = 100) {
    LetteringSettings s;
    s.size = size;
    s.depth = 0;
    return s;
}

// The result of bounds() is dereferenced unchecked, so a caller must first assert that it has a
// path with points in it.
Path::Bounds bounds_of(const Path& p) {
    return *p.bounds();
}

// Page coordinates have y growing downwards, so top is the smaller number. For the plain 'A' at
// size 100, top is -36.4 and bottom 33.6.
void expect_bounds(const Path::Bounds& b, float left, float top, float right, float bottom,
                   float tol = 1e-3f) {
    EXPECT_NEAR(b.left, left, tol);
    EXPECT_NEAR(b.top, top, tol);
    EXPECT_NEAR(b.right, right, tol);
    EXPECT_NEAR(b.bottom, bottom, tol);
}

std::size_t count(const Path& p, PathVerb verb) {
    std::size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (PathVerb v : p.verbs()) n += v == verb;
    return n;
}

// Points of glyph g (each box glyph is one move and four lines).
std::vector<PointF> glyph_points(const Path& p, std::size_t g) {
    // The index counts drawn boxes, not characters: a space adds no points, so in "A A" the second
    // letter is glyph 1. The fixed stride of 5 does not hold for text with 'O', which has ten
    // points. The caller must keep g below the number of boxes, as the range is not checked.
    std::vector<PointF> pts(p.points().begin() + std::ptrdiff_t(5 * g),
                            p.points().begin() + std::ptrdiff_t(5 * g + 5));
    return pts;
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings and text

TEST(LetteringSettings, DefaultsAndClamps) {
    struct Case {
        const char* name;
        std::optional<double> value;
        float want;
    };
    // Out-of-range values go to the nearest limit, 8 or 256, but NaN has no nearest limit and
    // falls back to the same 48 as an unset size.
    const Case sizes[] = {
        {"unset", std::nullopt, 48}, {"400", 400, 256}, {"3", 3, 8}, {"NaN", kNaN, 48}, {"30", 30, 30}};
    for (const Case& c : sizes) {
        ComicElement e;
        e.fontSize = c.value;
        EXPECT_EQ(lettering_settings(e).size, c.want) << c.name;
    }
    // A fraction such as 0.3 must survive unrounded, because drawing still makes a copy for it.
    const Case depths[] = {{"unset", std::nullopt, 5}, {"40", 40, 32}, {"-1", -1, 0}, {"0.3", 0.3, 0.3f}};
    for (const Case& c : depths) {
        ComicElement e;
        e.letteringDepth = c.value;
        EXPECT_EQ(lettering_settings(e).depth, c.want) << c.name;
    }
    ComicElement e;
    e.letteringWarp = 2;
    e.letteringShear = -0.9;
    e.glyphTiltDegrees = 60;
    e.opacity = 1.5;
    LetteringSettings s = lettering_settings(e);
    EXPECT_EQ(s.warp, 1);
    EXPECT_EQ(s.shear, -0.6f);
    EXPECT_EQ(s.tilt, 45);
    EXPECT_EQ(s.opacity, 1);
    e = ComicElement{};
    // A NaN opacity becomes 0, not the 1 that an opacity above the range is clamped to. The
    // aggregate below lists size, depth, warp, shear, tilt and opacity in that order, so this also
    // pins the values used when the optional settings are unset.
    e.opacity = kNaN;
    s = lettering_settings(e);
    EXPECT_EQ(s, (LetteringSettings{48, 5, 0, 0, 0, 0}));
}

// White space is dropped at the end of the text, yet leading spaces and empty lines between
// letters stay, since they shift what is drawn. A CR LF pair makes one break, not two. The last
// case turns six UTF-8 bytes into two code points, so lengths here count characters, not bytes.
TEST(LetteringText, Lines) {
    struct Case {
        std::string text;
        std::vector<std::u32string> lines;
    } cases[] = {
        {" \n \n\t ", {}},
        {"", {}},
        {"POW!  \n\n", {U"POW!"}},
        {"A\r\nB", {U"A", U"B"}},
        {"A\n\nB", {U"A", U"", U"B"}},
        {"  A", {U"  A"}},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", {U"\u4F60\u597D"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lettering_lines(c.text), c.lines) << c.text;
}

TEST(LetteringText, OnlyTheFirst2000CharactersAreDrawn) {
    const std::vector<std::u32string> lines = lettering_lines(std::string(5000, 'A'));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), kMaxLetteringChars);
    const std::optional<Path> path = build_lettering_path(kBoxes, lines, plain());
    ASSERT_TRUE(path);
    // Every 'A' is one contour, so the number of Move verbs equals the number of letters that
    // reached the path.
    EXPECT_EQ(count(*path, PathVerb::Move), kMaxLetteringChars);
    // Line feeds count as characters too.
    std::string many_lines;
    // This makes 6000 characters, of which the first 2000 are 1000 pairs of a letter and a line
    // feed. The line feed at the cut adds no empty line, so exactly 1000 lines are left.
    for (int i = 0; i < 3000; ++i) many_lines += "A\n";
    EXPECT_EQ(lettering_lines(many_lines).size(), kMaxLetteringChars / 2);
}

TEST(LetteringText, AdvanceWidthsHaveAFloor) {
    // u = 0.1 at size 100: A advances 60, I 5 (raised to 22), a space 25.
    EXPECT_EQ(advance_widths(kBoxes, 100, U"AI "), (std::vector<float>{60, 22, 25}));
}

// ---------------------------------------------------------------------------
// Glyph path

TEST(LetteringPath, OneGlyphIsCentredOnItsSlotBelowTheArchLine) {
    // u = 0.1: the 500 x 700 box is 50 x 70, centred on x = 0, baseline 0.42 x 80 = 33.6 below 0.
    const std::optional<Path> p = build_lettering_path(kBoxes, {U"A"}, plain());
    ASSERT_TRUE(p);
    expect_bounds(bounds_of(*p), -25, 33.6f - 70, 25, 33.6f);
    // The fourth Line already returns to the start and Close follows it. That explicit return is
    // why a box has five points rather than four, which the glyph_points helper depends on.
    EXPECT_EQ(p->verbs(), (std::vector<PathVerb>{PathVerb::Move, PathVerb::Line, PathVerb::Line,
                                                 PathVerb::Line, PathVerb::Line, PathVerb::Close}));
}

TEST(LetteringPath, GlyphsWithoutOutlineOnlyMoveThePen) {
    // "A A": advances 60, 25, 60 (w = 145); slots centred at -42.5 and 42.5.
    const std::optional<Path> p = build_lettering_path(kBoxes, {U"A A"}, plain());
    ASSERT_TRUE(p);
    EXPECT_EQ(count(*p, PathVerb::Move), 2u);
    // The 145 points run from -72.5 to 72.5, so the first slot is -72.5 to -12.5 with its centre
    // at -42.5. The box is 50 wide, and its left corner lies 25 left of that centre.
    EXPECT_NEAR(glyph_points(*p, 0)[0].x, -42.5f - 25, 1e-4);
    EXPECT_NEAR(glyph_points(*p, 1)[0].x, 42.5f - 25, 1e-4);
    // Spaces have advances but no outlines, so a line with a width can still give no path at all.
    // Callers must handle the empty result.
    EXPECT_FALSE(build_lettering_path(kBoxes, {U"   "}, plain()));
}

TEST(LetteringPath, ContoursStartAtEveryJump) {
    // The hole of 'O' starts away from where the outer box ends: two closed contours.
    const std::optional<Path> p = build_lettering_path(kBoxes, {U"O"}, plain());
    ASSERT_TRUE(p);
    EXPECT_EQ(count(*p, PathVerb::Move), 2u);
    EXPECT_EQ(count(*p, PathVerb::Close), 2u);

    // A gap of 0.01 font units or less is no jump; curves keep their kind.
    struct Gappy final : GlyphSource {
        float ascent() const override { return 800; }
        float descent() const override { return -200; }
        float advance(char32_t) const override { return 600; }
        std::optional<GlyphOutline> outline(char32_t) const override {
            GlyphOutline o;
            // The second segment starts 0.005 units from where the first ended, so it must join
            // the same contour. The last starts at (200, 0) after the cubic ended at (0, 0), so it
            // must close the contour and open another. That second contour is not closed by its
            // own points, and still gets a Close.
            o.segments = {{GlyphSegment::Kind::Line, {0, 0}, {}, {}, {100, 0}},
                          {GlyphSegment::Kind::Quad, {100.005f, 0}, {150, 50}, {}, {100, 100}},
                          {GlyphSegment::Kind::Cubic, {100, 100}, {50, 150}, {0, 150}, {0, 0}},
                          {GlyphSegment::Kind::Line, {200, 0}, {}, {}, {300, 0}}};
            // The horizontal extent is enough here, because the test compares the verbs and never
            // the positions.
            o.x_max = 300;
            return o;
        }
    };
    const std::optional<Path> g = build_lettering_path(Gappy{}, {U"x"}, plain());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->verbs(),
              (std::vector<PathVerb>{PathVerb::Move, PathVerb::Line, PathVerb::Quad, PathVerb::Cubic,
                                     PathVerb::Close, PathVerb::Move, PathVerb::Line, PathVerb::Close}));
}

TEST(LetteringPath, ShearAndTilt) {
    // Shear 0.5 moves the box's top right by 0.5 x 700 units = 35 points.
    LetteringSettings s = plain();
    s.shear = 0.5f;
    std::optional<Path> p = build_lettering_path(kBoxes, {U"A"}, s);
    ASSERT_TRUE(p);
    // Shear grows with the height above the baseline, so the bottom edge stays at -25 to 25. The
    // top edge moves 35 to the right, from -25..25 to 10..60, which leaves the left bound at -25
    // and takes the right one to 60.
    expect_bounds(bounds_of(*p), -25, 33.6f - 70, 60, 33.6f);

    // A tilt of 45 degrees turns the glyph clockwise about its slot on the arch line.
    s = plain();
    s.tilt = 45;
    p = build_lettering_path(kBoxes, {U"A"}, s);
    ASSERT_TRUE(p);
    // At 45 degrees sine and cosine are equal, so one factor serves both terms of the rotation.
    // The corner (-25, 33.6) lands near (-41.4, 6.1): the pivot is the slot at (0, 0), not the
    // middle of the box or its baseline.
    const float c = std::cos(kPiF / 4);
    const PointF bottom_left = glyph_points(*p, 0)[0];  // (-25, 33.6) turned
    EXPECT_NEAR(bottom_left.x, (-25 - 33.6f) * c, 1e-3);
    EXPECT_NEAR(bottom_left.y, (-25 + 33.6f) * c, 1e-3);
}

TEST(LetteringPath, ArchAmplitudeAndTangentTurn) {
    // The amplitudes follow 1.15 x size x warp: 1.15 x 48 x 0.05 = 2.76 and 1.15 x 100 x -1 =
    // -115. The small warps show that even a slight arch is applied and not dropped.
    struct Case {
        float size, warp, amplitude;
    } cases[] = {{48, 0.05f, 2.76f}, {8, 0.05f, 0.46f}, {100, -1, -115}};
    for (const Case& c : cases) {
        LetteringSettings s = plain(c.size);
        s.warp = c.warp;
        // One glyph sits at t = 0: raised by the whole amplitude, not turned.
        const std::optional<Path> p = build_lettering_path(kBoxes, {U"A"}, s);
        ASSERT_TRUE(p);
        // The term 0.8 x size is the ascent in points. With y growing downwards a positive
        // amplitude is subtracted, so size 100 with warp -1 puts the bottom at 33.6 + 115 = 148.6.
        EXPECT_NEAR(bounds_of(*p).bottom, 0.42f * 0.8f * c.size - c.amplitude, 1e-4) << c.size;
        // A turned box would have wider bounds, so an unchanged width of half the size shows that
        // the glyph is level.
        EXPECT_NEAR(bounds_of(*p).right - bounds_of(*p).left, 0.5f * c.size, 1e-4) << c.size;
    }
}

TEST(LetteringPath, OneArchedLineTurnsItsGlyphsTwoLinesDoNot) {
    LetteringSettings s = plain();
    s.warp = 0.5f;  // A = 57.5
    // Three glyphs, w = 180: outer slots at t = -2/3 and 2/3.
    const std::optional<Path> one = build_lettering_path(kBoxes, {U"AAA"}, s);
    ASSERT_TRUE(one);
    // The arch has the height A (1 - t²) with t = x / (w / 2), so its slope is 4 A t / w. The
    // outer slot centres are 60 points from the middle and w / 2 is 90, giving t = 2/3, a slope of
    // about 0.85 and a turn of about 40 degrees.
    const float angle = std::atan(4 * 57.5f * (2.0f / 3) / 180);
    const std::vector<PointF> right = glyph_points(*one, 2);
    // The box's bottom edge follows the arch's slope.
    EXPECT_NEAR(std::atan2(right[1].y - right[0].y, right[1].x - right[0].x), angle, 1e-5);
    const std::vector<PointF> left = glyph_points(*one, 0);
    EXPECT_NEAR(std::atan2(left[1].y - left[0].y, left[1].x - left[0].x), -angle, 1e-5);
    // Middle glyph: raised by the whole amplitude, level.
    const std::vector<PointF> mid = glyph_points(*one, 1);
    EXPECT_NEAR(mid[0].y, 33.6f - 57.5f, 1e-4);
    EXPECT_NEAR(mid[1].y, mid[0].y, 1e-4);

    // Two lines: arched (ends lower than the middle) but level glyphs.
    const std::optional<Path> two = build_lettering_path(kBoxes, {U"AAA", U"AAA"}, s);
    ASSERT_TRUE(two);
    for (std::size_t line = 0; line < 2; ++line) {
        // Points run on from line to line, so the second line's glyphs start at index 3. The pair
        // compared is the first and the middle glyph of the same line.
        const std::vector<PointF> l = glyph_points(*two, 3 * line), m = glyph_points(*two, 3 * line + 1);
        EXPECT_NEAR(l[1].y, l[0].y, 1e-4);
        EXPECT_GT(l[0].y, m[0].y);
        // Lines are 1.12 S apart, centred on 0.
        EXPECT_NEAR(m[0].y, 33.6f - 57.5f + (line == 0 ? -56 : 56), 1e-3);
    }
    // At t = -2/3 the arch has lost t² = 4/9 of its amplitude, so the first glyph sits about 25.6
    // points lower than the middle one.
    EXPECT_NEAR(glyph_points(*two, 0)[0].y - glyph_points(*two, 1)[0].y, 57.5f * 4.0f / 9, 1e-3);
}

// ---------------------------------------------------------------------------
// Fit into the frame

TEST(LetteringFit, ScaleMarginAndTarget) {
    Path box;
    // The rectangle is 100 x 40 and centred on the origin, so the fitted bounds are simply the
    // target centre plus or minus 50 k and 20 k.
    box.add_rect(-50, -20, 100, 40);
    struct Case {
        const char* name;
        CanvasRect frame;
        float stroke, depth, k;
    } cases[] = {
        // margin = min(2 x 2 + 5 + 6, 0.35 x 60) = 15: k = min(135 / 100, 45 / 40).
        {"wide", {{0, 0}, {150, 60}}, 2, 5, 45.0f / 40},
        // margin capped at 0.35 x 40 = 14: k = min(186 / 100, 26 / 40).
        {"flat", {{10, 10}, {200, 40}}, 20, 0, 26.0f / 40},
        // Enlarged at most 1.65 times.
        {"huge", {{0, 0}, {2000, 2000}}, 0, 0, 1.65f},
        // A 2 x 2 frame counts as 4 x 4 and the room left as 8.
        {"tiny", {{0, 0}, {2, 2}}, 2, 5, 8.0f / 100},
    };
    for (const Case& c : cases) {
        const std::optional<FittedLettering> f =
            fit_lettering_path(box, lettering_frame(c.frame), c.stroke, c.depth);
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(f->scale, c.k, 1e-5) << c.name;
        const LetteringFrame frame = lettering_frame(c.frame);
        // The target lies left of and above the frame's centre to balance depth copies that fall
        // to the lower right. In the "wide" case the centre (75, 30) becomes (73.75, 27.75), and
        // with k = 1.125 the box spans 17.5 to 130 across.
        const float cx = frame.centre_x() - 0.25f * c.depth, cy = frame.centre_y() - 0.45f * c.depth;
        expect_bounds(f->bounds, cx - 50 * c.k, cy - 20 * c.k, cx + 50 * c.k, cy + 20 * c.k);
    }
    // A NaN side gets the same minimum of 4 as a side that is too short, so later divisions and
    // comparisons see an ordinary number.
    EXPECT_EQ(lettering_frame({{1, 2}, {2, kNaN}}).width, 4);
    EXPECT_EQ(lettering_frame({{1, 2}, {2, kNaN}}).height, 4);

    // A path 100 wide but 0.05 high is treated like an empty one: it gives no fit, instead of a
    // scale derived from a height close to zero.
    Path line;
    line.move_to(0, 0);
    line.line_to(100, 0.05f);
    EXPECT_FALSE(fit_lettering_path(line, lettering_frame({{0, 0}, {100, 100}}), 2, 5));
    EXPECT_FALSE(fit_lettering_path(Path{}, lettering_frame({{0, 0}, {100, 100}}), 2, 5));
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// The defaults describe an empty box, with right one less than left. Because the box is inclusive,
// a single pixel has right equal to left and does not count as empty.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive pixel box of alpha > 0
    bool empty() const { return right < left; }
};

InkBox ink_box(const Pixmap& p) {
    // Left and top start beyond the last pixel and right and bottom before the first, so the first
    // inked pixel sets all four. If none is found, right stays at -1 and the box reports itself
    // empty.
    InkBox b{int(p.width()), int(p.height()), -1, -1};
    for (std::uint32_t y = 0; y < p.height(); ++y)
        for (std::uint32_t x = 0; x < p.width(); ++x)
            if (p.pixel(x, y).a > 0) {
                b.left = std::min(b.left, int(x)), b.right = std::max(b.right, int(x));
                b.top = std::min(b.top, int(y)), b.bottom = std::max(b.bottom, int(y));
            }
    return b;
}

// Ink reaches each side of `want` (page points under the identity) within a pixel of anti-aliasing.
void expect_ink_box(const InkBox& got, float left, float top, float right, float bottom) {
    EXPECT_NEAR(got.left, std::floor(left), 1);
    EXPECT_NEAR(got.top, std::floor(top), 1);
    // The far sides take one off because the box is inclusive: an edge at exactly 117 last touches
    // pixel 116, and one at 133.57 last touches pixel 133.
    EXPECT_NEAR(got.right, std::ceil(right) - 1, 1);
    EXPECT_NEAR(got.bottom, std::ceil(bottom) - 1, 1);
}

// The style fields are set explicitly so that expected numbers do not hang on what a new element
// starts with. The frame's centre is (100, 70), which is why many tests sample that pixel. Red
// fill and blue stroke let one pixel tell which layer is on top.
ComicElement lettering(std::string text = "A") {
    ComicElement e = new_element(ElementKind::Lettering, 100, 70);
    e.frame = {{20, 20}, {160, 100}};
    e.text = std::move(text);
    e.fontSize = 100;
    e.letteringDepth = 0;
    e.letteringWarp = 0;
    e.letteringShear = 0;
    e.glyphTiltDegrees = 0;
    e.rotationDegrees = 0;
    e.fillHex = "#FF0000";
    e.strokeHex = "#0000FF";
    e.strokeWidth = 0;
    e.opacity = 1;
    e.artwork.reset();
    return e;
}

// With the identity as base one page point is one pixel, and the default 200 x 150 raster holds
// the whole 160 x 100 frame at (20, 20).
Pixmap draw(const ComicElement& e, const Affine& base = Affine::identity(), std::uint32_t w = 200,
            std::uint32_t h = 150) {
    Pixmap p = test::blank(w, h);
    draw_lettering(p, e, kBoxes, base);
    return p;
}

// Gives the layout in page points, before the element's rotation and the base transform. It is
// dereferenced unchecked, so it suits only elements that have something to draw. Call it again
// after changing size, stroke or depth, as these change the scale.
FittedLettering fitted(const ComicElement& e) {
    return *layout_lettering(kBoxes, e, lettering_settings(e));
}

void save(const Pixmap& p, const std::string& name) {
    cairo_surface_write_to_png(p.surface(), (test::output_dir() / name).c_str());
}

// Colours are premultiplied: pure red at alpha 127 is stored as 127, 0, 0, 127, not with 255 in
// the red channel.
constexpr Pixmap::Premultiplied kRed{255, 0, 0, 255};
constexpr Pixmap::Premultiplied kBlue{0, 0, 255, 255};
constexpr Pixmap::Premultiplied kClear{0, 0, 0, 0};

}  // namespace

TEST(LetteringDraw, SolidFillFillsTheFittedBox) {
    const ComicElement e = lettering();
    const FittedLettering f = fitted(e);
    // k = min(154 / 50, 94 / 70); the box is centred on the frame's centre (100, 70).
    EXPECT_NEAR(f.scale, 94.0f / 70, 1e-5);
    // The height decides the scale, so the box fills the 94 points left by the margin of 6: 70 -
    // 47 = 23 to 70 + 47 = 117. Across it spans about 66.4 to 133.6, which leaves x = 60 clear
    // while still inside the frame.
    expect_bounds(f.bounds, 100 - 25 * f.scale, 23, 100 + 25 * f.scale, 117);
    const Pixmap p = draw(e);
    save(p, "lettering_solid.png");
    expect_ink_box(ink_box(p), f.bounds.left, f.bounds.top, f.bounds.right, f.bounds.bottom);
    EXPECT_TRUE(near_pixel(p, 100, 70, kRed, 0));
    EXPECT_TRUE(near_pixel(p, 60, 70, kClear, 0));
}

TEST(LetteringDraw, DepthCopiesFallToTheLowerRight) {
    ComicElement e = lettering();
    e.letteringDepth = 10;
    e.strokeWidth = 0.2;  // copies are filled but not stroked, no outline
    const FittedLettering f = fitted(e);
    const Pixmap p = draw(e);
    save(p, "lettering_depth.png");
    // The top copy is moved by (0.55 x 10, 10).
    expect_ink_box(ink_box(p), f.bounds.left + 0.55f, f.bounds.top + 1, f.bounds.right + 5.5f,
                   f.bounds.bottom + 10);
    // The sample lies right of and below the red letter, where only the later copies reach. Copy j
    // is moved by (0.55 j, j), so the ninth, at (4.95, 9), covers it. Blue here shows that copies
    // take the stroke colour, not the fill.
    EXPECT_TRUE(
        near_pixel(p, std::uint32_t(f.bounds.right + 3), std::uint32_t(f.bounds.bottom + 5), kBlue, 0));
    EXPECT_TRUE(
        near_pixel(p, std::uint32_t(f.bounds.right - 4), std::uint32_t(f.bounds.bottom - 4), kRed, 0));

    // Depth 0.3 makes one copy at (0.55, 1).
    e.letteringDepth = 0.3;
    const FittedLettering g = fitted(e);
    const Pixmap q = draw(e);
    expect_ink_box(ink_box(q), g.bounds.left, g.bounds.top, g.bounds.right + 0.55f, g.bounds.bottom + 1);
}

TEST(LetteringDraw, OutlineIsHalfCoveredByTheFill) {
    ComicElement e = lettering();
    e.strokeWidth = 4;  // stroked 8 wide: 4 outside the fill
    const FittedLettering f = fitted(e);
    const Pixmap p = draw(e);
    save(p, "lettering_outline.png");
    expect_ink_box(ink_box(p), f.bounds.left - 4, f.bounds.top - 4, f.bounds.right + 4, f.bounds.bottom + 4);
    const std::uint32_t cy = 70;
    EXPECT_TRUE(near_pixel(p, std::uint32_t(f.bounds.right + 2), cy, kBlue, 0));
    // The stroke's inner half covers this pixel too, so red shows that the fill is painted after
    // the outline.
    EXPECT_TRUE(near_pixel(p, std::uint32_t(f.bounds.right - 2), cy, kRed, 0));

    // A transparent stroke colour draws no outline.
    e.strokeHex = "#0000FF00";
    // The earlier layout still applies, because only the stroke's colour has changed and its width
    // still sets the margin.
    const Pixmap q = draw(e);
    EXPECT_TRUE(near_pixel(q, std::uint32_t(f.bounds.right + 2), cy, kClear, 0));
    // Nor does a stroke width of 0.2.
    e.strokeHex = "#0000FF";
    e.strokeWidth = 0.2;
    // The narrower stroke shrinks the margin from 14 to 6.4 and makes the letter larger, so the
    // bounds have to be computed again. With the old ones the sample could fall inside the fill.
    EXPECT_TRUE(near_pixel(draw(e), std::uint32_t(fitted(e).bounds.right + 2), cy, kClear, 0));
}

TEST(LetteringDraw, ShadowIsTranslucentBlackBelowRight) {
    ComicElement e = lettering();
    e.artwork = default_artwork();
    e.artwork->shadow = true;
    const FittedLettering f = fitted(e);
    const Pixmap p = draw(e);
    save(p, "lettering_shadow.png");
    // Depth 0: moved by (3, 4), alpha 105.
    expect_ink_box(ink_box(p), f.bounds.left, f.bounds.top, f.bounds.right + 3, f.bounds.bottom + 4);
    // The right edge is near 133.6, so the sample is pixel 135, between the letter and the
    // shadow's edge near 136.6. It is wholly covered, which is why the alpha can be compared
    // without tolerance.
    EXPECT_TRUE(near_pixel(p, std::uint32_t(f.bounds.right + 1.5f), 70, {0, 0, 0, 105}, 0));
    EXPECT_TRUE(near_pixel(p, 100, 70, kRed, 0));
    e.opacity = 0.5;  // 105 x 0.5, truncated
    EXPECT_TRUE(near_pixel(draw(e), std::uint32_t(f.bounds.right + 1.5f), 70, {0, 0, 0, 52}, 0));
}

TEST(LetteringDraw, GradientRunsDownTheFittedBox) {
    ComicElement e = lettering();
    e.artwork = default_artwork();
    // If the end colour's alpha of 128 took part, the middle row would have an alpha near 191. The
    // check for 255 at the end rules that out.
    e.artwork->gradientEndHex = "#0000FF80";  // its alpha is not used
    const FittedLettering f = fitted(e);
    const Pixmap p = draw(e);
    save(p, "lettering_gradient.png");
    // The gradient spans 94 points, and the centre of this pixel is about 1.5 below its top. Some
    // 1.6 percent of blue is already mixed in, so the ends are checked with limits instead of
    // exact colours.
    const auto top = p.pixel(100, std::uint32_t(f.bounds.top + 1));
    const auto bottom = p.pixel(100, std::uint32_t(f.bounds.bottom - 1));
    const auto mid = p.pixel(100, std::uint32_t((f.bounds.top + f.bounds.bottom) / 2));
    EXPECT_GT(top.r, 245);
    EXPECT_LT(top.b, 10);
    EXPECT_LT(bottom.r, 10);
    EXPECT_GT(bottom.b, 245);
    EXPECT_NEAR(mid.r, 128, 3);
    EXPECT_NEAR(mid.b, 128, 3);
    EXPECT_EQ(mid.a, 255);
}

TEST(LetteringDraw, OpacityRotationAndBaseTransform) {
    ComicElement e = lettering();
    e.opacity = 0.5;  // alpha 127
    // Half of 255 is 127.5, truncated to 127 as for the shadow's alpha.
    EXPECT_TRUE(near_pixel(draw(e), 100, 70, {127, 0, 0, 127}, 0));
    e.opacity = 0;
    EXPECT_TRUE(ink_box(draw(e)).empty());

    // A quarter turn about the frame centre (100, 70) lays the tall box on its side.
    e = lettering();
    e.rotationDegrees = 90;
    const FittedLettering f = fitted(e);
    // The layout ignores the rotation, so these are half sizes of the upright box, about 33.6 and
    // 47. After the quarter turn they swap roles and the ink spans roughly 53 to 147 across and 36
    // to 104 down.
    const float hw = (f.bounds.right - f.bounds.left) / 2, hh = (f.bounds.bottom - f.bounds.top) / 2;
    const Pixmap turned = draw(e);
    save(turned, "lettering_turned.png");
    expect_ink_box(ink_box(turned), 100 - hh, 70 - hw, 100 + hh, 70 + hw);

    // The base transform maps page points to pixels (300 DPI is 300 / 72).
    e = lettering();
    const Pixmap big = draw(e, Affine::scale(2, 2), 400, 300);
    expect_ink_box(ink_box(big), 2 * f.bounds.left, 2 * f.bounds.top, 2 * f.bounds.right,
                   2 * f.bounds.bottom);
}

TEST(LetteringDraw, CachedCopiesMatchCopiesDrawnOneByOne) {
    // The copies are laid down from one rasterised image; drawn one by one they must look the same.
    // At 20 pixels a point every offset (11 j, 20 j) is whole, so the two agree to rounding;
    // at other scales and turns only the resampled edges of the copies differ.
    struct Case {
        const char* name;
        float scale, rotation, opacity;
        int max_diff;
        double mean_diff;
    } cases[] = {
        {"whole offsets", 20, 0, 0.6f, 1, 0.05},
        {"fractional offsets", 3, 0, 1, 64, 0.2},
        {"turned", 3, 30, 0.6f, 96, 0.8},
    };
    for (const Case& c : cases) {
        ComicElement e = lettering("AO");
        // The small frame leaves room for the copies on a 30 x 24 point page, which at scale 20 is
        // a raster of only 600 x 480 pixels.
        e.frame = {{1, 1}, {16, 10}};
        e.fontSize = 8;
        e.letteringDepth = 6;
        e.strokeWidth = 0.6;
        e.opacity = c.opacity;
        e.rotationDegrees = c.rotation;
        const std::uint32_t w = std::uint32_t(30 * c.scale), h = std::uint32_t(24 * c.scale);
        Pixmap cached = test::blank(w, h), reference = test::blank(w, h);
        const Affine base = Affine::scale(c.scale, c.scale);
        draw_lettering(cached, e, kBoxes, base, CopyDrawing::Cached);
        draw_lettering(reference, e, kBoxes, base, CopyDrawing::OneByOne);
        int max_diff = 0;
        double total = 0;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const auto a = cached.pixel(x, y), b = reference.pixel(x, y);
                for (int d : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) {
                    max_diff = std::max(max_diff, std::abs(d));
                    total += std::abs(d);
                }
            }
        EXPECT_LE(max_diff, c.max_diff) << c.name;
        // The mean is taken over the four channels of the whole raster, blank pixels included, so
        // changing the page size would change what the limit means.
        EXPECT_LE(total / (4.0 * w * h), c.mean_diff) << c.name;
        // Two blank rasters would agree perfectly, so the comparison counts only if something was
        // drawn.
        EXPECT_FALSE(ink_box(cached).empty()) << c.name;
        if (c.rotation != 0) save(cached, "lettering_cached_copies.png");
    }
}

TEST(LetteringDraw, StrokesMeetWithoutDoublingTheirAlpha) {
    // Twenty boxes 2.4 points apart, outlined 8 wide at half opacity: between any two boxes,
    // strokes drawn in separate batches must still lay down their paint only once.
    ComicElement e = lettering(std::string(20, 'A'));
    e.frame = {{10, 10}, {300, 60}};
    e.strokeWidth = 4;
    e.opacity = 0.5;
    // At size 100 the row is 1190 points wide with gaps of 10. The margin of 14 leaves 286 points,
    // so the scale is about 0.24 and the gaps shrink to 2.4. Strokes reach 4 points out from each
    // side, hence neighbours overlap across the entire gap.
    const FittedLettering f = fitted(e);
    Pixmap p = draw(e, Affine::scale(4, 4), 1280, 320);
    save(p, "lettering_strokes_meet.png");
    const float mid_y = (f.bounds.top + f.bounds.bottom) / 2;
    for (std::size_t g = 0; g + 1 < 20; ++g) {
        // The midpoint lies between the bottom right corner of one box and the bottom left of the
        // next. Painted once, blue has alpha 127; a second layer would raise it to about 190, far
        // outside the tolerance of 1.
        const float gap = (glyph_points(f.path, g)[1].x + glyph_points(f.path, g + 1)[0].x) / 2;
        EXPECT_TRUE(near_pixel(p, std::uint32_t(4 * gap), std::uint32_t(4 * mid_y), {0, 0, 127, 127}, 1))
            << "after glyph " << g;
    }
    // Inside a box the fill lies over the outline's inner half.
    const float inside = glyph_points(f.path, 0)[0].x + 0.5f;
    // Red at alpha 127 over blue at 127 keeps 128/255 of the blue, about 63, and gives an alpha of
    // 127 + 63 = 190. The tolerance of 1 allows for rounding in the blend.
    EXPECT_TRUE(near_pixel(p, std::uint32_t(4 * inside), std::uint32_t(4 * mid_y), {127, 0, 63, 190}, 1));
}

TEST(LetteringDraw, NothingDrawableDrawsNothing) {
    struct Case {
        const char* name;
        ComicElement element;
        Affine base;
    };
    ComicElement blank = lettering(" \n\t\n ");
    ComicElement spaces = lettering("   ");
    ComicElement nan_origin = lettering();
    nan_origin.frame.origin.x = kNaN;
    ComicElement far_away = lettering();
    // Near 1e12 neighbouring floats are 65536 apart, so a letter's corners could not be told from
    // each other there, quite apart from being off the raster.
    far_away.frame.origin = {1e12, 1e12};
    ComicElement huge_stroke = lettering();
    huge_stroke.strokeWidth = std::numeric_limits<double>::infinity();
    ComicElement nan_turn = lettering();
    nan_turn.rotationDegrees = kNaN;
    ComicElement endless_frame = lettering();
    endless_frame.frame.size.width = std::numeric_limits<double>::infinity();
    // An infinite turn draws nothing, whereas the NaN turn above is taken as no turn and is
    // checked separately below. The two must not be folded into one rule.
    ComicElement endless_turn = lettering();
    endless_turn.rotationDegrees = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"blank", blank, Affine::identity()},
        {"spaces", spaces, Affine::identity()},
        {"NaN origin", nan_origin, Affine::identity()},
        {"far away", far_away, Affine::identity()},
        {"flat base", lettering(), Affine::scale(0, 1)},
        {"NaN base", lettering(), Affine::translate(float(kNaN), 0)},
        {"off the raster", lettering(), Affine::translate(-1000, 0)},
        {"endless frame", endless_frame, Affine::identity()},
        {"endless turn", endless_turn, Affine::identity()},
    };
    // Each case must return without leaving a single pixel of alpha, so a stray faint edge fails
    // as well.
    for (const Case& c : cases) EXPECT_TRUE(ink_box(draw(c.element, c.base)).empty()) << c.name;

    // An unusable stroke width draws the letters without strokes; a NaN turn is no turn.
    EXPECT_TRUE(near_pixel(draw(huge_stroke), 100, 70, kRed, 0));
    EXPECT_TRUE(near_pixel(draw(huge_stroke), 60, 70, kClear, 0));
    EXPECT_TRUE(near_pixel(draw(nan_turn), 100, 70, kRed, 0));
    // A default-constructed pixmap is a permitted target. There is nothing to compare: the call
    // only has to return.
    Pixmap invalid;
    draw_lettering(invalid, lettering(), kBoxes, Affine::identity());
}

TEST(LetteringDraw, ExtremeSettingsAreClampedAndDrawn) {
    ComicElement e = lettering("AO\nA");
    e.fontSize = std::numeric_limits<double>::infinity();
    e.letteringDepth = std::numeric_limits<double>::infinity();  // 32 copies
    e.letteringWarp = kNaN;
    e.letteringShear = -std::numeric_limits<double>::infinity();
    e.glyphTiltDegrees = 1e9;
    e.strokeWidth = 3;
    e.artwork = default_artwork();
    e.artwork->shadow = true;
    // Infinities go to the limit on their own side, so size becomes 256 and shear -0.6, while the
    // NaN warp becomes 0.
    EXPECT_EQ(lettering_settings(e), (LetteringSettings{256, 32, 0, -0.6f, 45, 1}));
    const FittedLettering f = fitted(e);
    const Pixmap p = draw(e);
    save(p, "lettering_extreme.png");
    const InkBox ink = ink_box(p);
    ASSERT_FALSE(ink.empty());
    // Copies and shadow reach at most (3 + 0.6 x 32, 4 + 32) beyond the outline.
    EXPECT_GE(ink.left, int(f.bounds.left) - 4);
    EXPECT_LE(ink.right, int(f.bounds.right + 3 + 0.6f * 32) + 4);
    EXPECT_LE(ink.bottom, int(f.bounds.bottom + 4 + 32) + 4);

    // A stroke as wide as a million points covers the whole raster; the fill still shows.
    e = lettering();
    // The margin is capped at 0.35 x 100 = 35, so even this stroke leaves the letter a scale of
    // 65/70. Without the cap no room would remain and the fill could not show at the centre.
    e.strokeWidth = 1e6;
    e.letteringDepth = 3;
    const Pixmap wide = draw(e);
    EXPECT_TRUE(near_pixel(wide, 0, 0, kBlue, 0));
    EXPECT_TRUE(near_pixel(wide, 199, 149, kBlue, 0));
    EXPECT_TRUE(near_pixel(wide, 100, 70, kRed, 0));
}

TEST(LetteringDraw, TheElementRendererDrawsLetteringWithThePickedFace) {
    // With an empty candidate list no fallback file is offered, so the result does not depend on
    // the fonts installed on the machine.
    const RenderFonts fonts = load_render_fonts(std::span<const FontFileCandidate>{});
    ComicElement e = lettering("ZAP");
    e.fontName = "BebasNeue-Regular";
    e.letteringDepth = 4;
    e.strokeWidth = 2;
    Pixmap through_renderer = test::blank(200, 150), direct = test::blank(200, 150);
    render_element(through_renderer, e, Affine::scale(1, 1), 1, fonts);
    render_lettering(direct, e, pick_render_font(fonts, e.fontName, e.text), Affine::identity());
    // Guards the comparison below, which two blank pixmaps would pass.
    ASSERT_FALSE(ink_box(direct).empty());
    for (std::uint32_t y = 0; y < 150; ++y)
        for (std::uint32_t x = 0; x < 200; ++x)
            ASSERT_EQ(through_renderer.pixel(x, y), direct.pixel(x, y)) << x << "," << y;
    // Another face draws other letters.
    e.fontName = "Bangers-Regular";
    Pixmap other = test::blank(200, 150);
    render_element(other, e, Affine::identity(), 1, fonts);
    bool differs = false;
    for (std::uint32_t y = 0; y < 150 && !differs; ++y)
        for (std::uint32_t x = 0; x < 200 && !differs; ++x) differs = other.pixel(x, y) != direct.pixel(x, y);
    EXPECT_TRUE(differs);
}

// ---------------------------------------------------------------------------
// With the embedded faces

namespace {

// The seven doubles are filled by position, so swapping two in a row of the table still compiles.
// In the "POW!" row they read size 96, warp 0.5, depth 8, shear 0, tilt 0, stroke 3 and rotation
// 0. An empty gradient_end means a solid fill.
struct RealCase {
    const char* file;
    const char* font;
    const char* text;
    double size, warp, depth, shear, tilt, stroke, rotation;
    bool shadow;
    std::optional<std::string> gradient_end;
};

}  // namespace

TEST(LetteringFaces, AdvanceWidthsOfAFace) {
    const RenderFonts fonts = load_render_fonts(std::span<const FontFileCandidate>{});
    const FontFace& face = fonts.bangers();
    const std::vector<float> widths = glyph_advance_widths(face, 48, U"W i");
    ASSERT_EQ(widths.size(), 3u);
    const float u = face.scale_for_size(48);
    // The expected width repeats the rule for the synthetic glyphs with the face's own scale:
    // advance in font units times u, but at least 0.22 x 48 = 10.56 points.
    EXPECT_FLOAT_EQ(widths[0], std::max(face.advance(face.glyph_id(U'W')) * u, 0.22f * 48));
    for (float w : widths) EXPECT_GE(w, 0.22f * 48);
    EXPECT_GT(widths[0], widths[1]);
}

TEST(LetteringFaces, SettingsDrawInsideTheFrame) {
    const RenderFonts fonts = load_render_fonts();
    const RealCase cases[] = {
        {"lettering_pow.png", "Bangers-Regular", "POW!", 96, 0.5, 8, 0, 0, 3, 0, true, "#FF7A00"},
        {"lettering_two_lines.png", "BebasNeue-Regular", "KA\nBOOM", 64, -0.6, 4, 0.3, 10, 2, 0, false,
         std::nullopt},
        {"lettering_depth32.png", "Bangers-Regular", "KABOOMWHAMMO", 72, 0.3, 32, -0.2, 0, 2, -8, true,
         "#FFD21F"},
        {"lettering_tilt.png", "RedHatText", "Tilted", 48, 0, 0, 0, -30, 0.2, 0, false, std::nullopt},
        {"lettering_chinese.png", "RedHatText", "\xE7\x88\x86\xE7\x82\xB8!", 80, 0.4, 6, 0, 0, 2, 0, false,
         std::nullopt},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.file);
        ComicElement e = lettering(c.text);
        e.frame = {{20, 20}, {260, 120}};
        e.fontName = c.font;
        e.fontSize = c.size;
        e.letteringWarp = c.warp;
        e.letteringDepth = c.depth;
        e.letteringShear = c.shear;
        e.glyphTiltDegrees = c.tilt;
        e.strokeWidth = c.stroke;
        e.rotationDegrees = c.rotation;
        e.fillHex = "#FFE14D";
        e.strokeHex = "#1F2328";
        e.artwork = default_artwork();
        e.artwork->shadow = c.shadow;
        e.artwork->gradientEndHex = c.gradient_end;
        const FontFace& face = pick_render_font(fonts, e.fontName, e.text);
        // Skipping returns from the whole test, not just from this turn of the loop. The case
        // stands last in the table so that the others have already run, and a row added after it
        // would be lost on machines without a fallback font.
        if (std::string(c.file) == "lettering_chinese.png" && !fonts.fallback())
            GTEST_SKIP() << "no fallback font";

        Pixmap p = test::blank(600, 320);
        render_lettering(p, e, face, Affine::scale(2, 2));
        save(p, c.file);
        const InkBox ink = ink_box(p);
        ASSERT_FALSE(ink.empty());
        // A rotated element may swing past its frame, so the limits apply to upright cases only.
        // At 2 pixels a point the frame covers 40 to 560 across and 40 to 280 down. For "POW!" the
        // reach is 2 x (3 + 4.8 + 4), truncated to 23 pixels.
        if (c.rotation == 0) {
            // The fit leaves the margin inside the frame; only stroke, copies and shadow reach beyond.
            const int reach = int(2 * (c.stroke + 0.6 * c.depth + 4));
            EXPECT_GE(ink.left, 40 - reach);
            EXPECT_GE(ink.top, 40 - reach);
            EXPECT_LE(ink.right, 560 + reach);
            EXPECT_LE(ink.bottom, 280 + reach);
        }
        // The fill colour shows somewhere at full strength (the gradient's top is a blend).
        bool fill_seen = c.gradient_end.has_value();
        for (std::uint32_t y = 0; y < p.height() && !fill_seen; ++y)
            for (std::uint32_t x = 0; x < p.width() && !fill_seen; ++x)
                fill_seen = p.pixel(x, y) == Pixmap::Premultiplied{255, 225, 77, 255};
        EXPECT_TRUE(fill_seen);
    }
}
