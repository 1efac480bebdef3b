/*
 * Pins down the raster layer that drawing rests on: pixel memory, affine maps, paths and built-in
 * font files. Pixels are written through data() or through a cairo context on surface(), then read
 * back raw, with pixel(), or as straight RGBA, so the tests hold the premultiplied storage and the
 * conversion to one another. Paths are replayed into cairo and copied out again to see what cairo
 * received. Fallible calls return a testable result, which is asserted before it is dereferenced.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "vantrelo/core.h"

using namespace vantrelo;

TEST(Pixmap, RefusesSizesBeyondTheBudget) {
    // One reason for refusal per entry: a zero side, a side over 32767 in either direction, and
    // 20000 x 20000, whose sides are fine but whose 400,000,000 pixels exceed 2^28 = 268,435,456.
    for (auto [w, h] :
         {std::pair<std::uint32_t, std::uint32_t>{0, 10}, {32768, 10}, {10, 40000}, {20000, 20000}}) {
        auto p = Pixmap::create(w, h);
        ASSERT_FALSE(p) << w << "x" << h;
        EXPECT_EQ(p.error(), "Pixmap alloc failed");
    }
    auto ok = Pixmap::create(24, 24);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->pixel(3, 3), (Pixmap::Premultiplied{0, 0, 0, 0}));
}

TEST(Pixmap, UnpremultiplyTruncates) {
    auto p = Pixmap::create(3, 1);
    ASSERT_TRUE(p);
    std::uint8_t* d = p->data();
    // Pixels are native-endian words with alpha in the top byte, then red, green and blue, the
    // colours already multiplied by alpha.
    const std::uint32_t px[3] = {0x80800000u | (64u << 8), 0xFF0A141Eu,
                                 0x00112233u};  // (128,64,0,128), (10,20,30,255), alpha 0
    std::memcpy(d, px, sizeof px);
    p->mark_dirty();
    const auto rgba = unpremultiply_to_rgba(*p);
    // Green 64 at alpha 128 is 127.5 and drops to 127. Red 128 at alpha 128 is expected as 254,
    // although 128 * 255 / 128 is exactly 255, so replacing the conversion with that plain
    // division fails here. At alpha 0 the leftover colour 0x112233 must come out as zeros.
    const std::vector<std::uint8_t> want = {254, 127, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0};
    EXPECT_EQ(rgba, want);
}

TEST(Affine, ThenAndInverse) {
    // The receiver of then() acts first: (1, 1) scales to (2, 3) and moves to (7, 10). The
    // opposite order would give (12, 24).
    const Affine t = Affine::scale(2, 3).then(Affine::translate(5, 7));
    EXPECT_EQ(t.apply({1, 1}), (PointF{7, 10}));
    const auto inv = t.inverted();
    ASSERT_TRUE(inv);
    const PointF back = inv->apply({7, 10});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    EXPECT_FALSE(Affine::scale(0, 1).inverted());
}

TEST(Embedded, FontsAreBuiltIn) {
    EXPECT_GT(embedded_file("fonts/Bangers-Regular.ttf").size(), 1000u);
    EXPECT_TRUE(embedded_file("fonts/none.ttf").empty());
}

TEST(Pixmap, SideAndPixelLimitsAreInclusive) {
    // 32767 a side is allowed; 2^28 pixels is the most (refused sizes allocate nothing).
    auto wide = Pixmap::create(32767, 1);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width(), 32767u);
    // 16384 x 16385 is one row of 16384 pixels over 2^28, and 32767 x 8193 is over by 24,575 with
    // both sides allowed. 0xFFFFFFFF would read as -1 in a signed 32-bit int, so the side must be
    // checked while still unsigned.
    for (auto [w, h] :
         {std::pair<std::uint32_t, std::uint32_t>{16384, 16385}, {32767, 8193}, {0xFFFFFFFFu, 1}}) {
        auto p = Pixmap::create(w, h);
        ASSERT_FALSE(p) << w << "x" << h;
        EXPECT_EQ(p.error(), "Pixmap alloc failed");
    }
}

TEST(Pixmap, CairoDrawingIsSeenInMemoryAndAsStraightRgba) {
    auto p = Pixmap::create(2, 1);
    ASSERT_TRUE(p);
    cairo_t* cr = cairo_create(p->surface());
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_set_source_rgba(cr, 1, 0.5, 0, 1);
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 0, 1, 1);
    cairo_set_source_rgba(cr, 0, 0, 1, 0.2);  // premultiplied in memory, straight when it leaves
    cairo_fill(cr);
    cairo_destroy(cr);
    // Memory order on little-endian: B, G, R, A.
    const std::uint8_t* d = p->data();
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[2], 255);
    EXPECT_EQ(d[3], 255);
    // Half intensity is 127.5 of 255, so either neighbour is accepted.
    EXPECT_NEAR(d[1], 128, 1);
    EXPECT_EQ(p->pixel(1, 0).a, 51);
    // Full blue at alpha 0.2 is stored as 0.2 * 255 = 51, equal to its alpha; the RGBA image below
    // must bring it back to 255.
    EXPECT_EQ(p->pixel(1, 0).b, 51);
    const RgbaImage image = pixmap_to_rgba_image(*p);
    ASSERT_EQ(image.pixels.size(), 8u);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.pixels[0], 255);
    EXPECT_EQ(image.pixels[2], 0);
    EXPECT_EQ((std::vector<std::uint8_t>(image.pixels.begin() + 4, image.pixels.end())),
              (std::vector<std::uint8_t>{0, 0, 255, 51}));
}

TEST(Affine, RotatesClockwiseAboutAPoint) {
    const PointF p = Affine::rotate_degrees(90).apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);  // y down: a quarter turn clockwise
    // (12, 20) lies 2 to the right of the centre (10, 20), so a half turn puts it 2 to the left,
    // at (8, 20).
    const PointF q = Affine::rotate_about(180, 10, 20).apply({12, 20});
    EXPECT_NEAR(q.x, 8, 1e-5);
    EXPECT_NEAR(q.y, 20, 1e-5);
    EXPECT_FALSE((Affine{1, 2, 2, 4, 0, 0}).inverted());  // singular
    // A NaN determinant compares unequal to zero, so a test for zero alone would let this matrix
    // through.
    EXPECT_FALSE((Affine{NAN, 0, 0, 1, 0, 0}).inverted());
    EXPECT_FALSE((Affine{1, 0, 0, 1, INFINITY, 0}).is_finite());
}

TEST(Path, ReplaysIntoCairoWithQuadraticsAsCubics) {
    Path path;
    path.move_to(0, 0);
    // With the 2/3 rule the first control is (0,0) + 2/3 * (30,0) = (20,0), and the second is
    // (30,30) + 2/3 * (0,-30) = (30,10).
    path.quad_to(30, 0, 30, 30);
    path.line_to(0, 30);
    path.close();
    path.cubic_to(1, 2, 3, 4, 5, 6);
    auto pixmap = Pixmap::create(4, 4);
    ASSERT_TRUE(pixmap);
    cairo_t* cr = cairo_create(pixmap->surface());
    cairo_new_path(cr);
    path.append_to(cr);
    cairo_path_t* replayed = cairo_copy_path(cr);
    ASSERT_EQ(replayed->status, CAIRO_STATUS_SUCCESS);
    std::vector<std::pair<cairo_path_data_type_t, std::vector<double>>> got;
    // header.length counts the header element itself plus its points, so it is the stride to the
    // next segment, and the points start at index 1. A close has length 1 and yields no
    // coordinates.
    for (int i = 0; i < replayed->num_data; i += replayed->data[i].header.length) {
        const cairo_path_data_t* d = &replayed->data[i];
        std::vector<double> coords;
        for (int k = 1; k < d->header.length; ++k) coords.insert(coords.end(), {d[k].point.x, d[k].point.y});
        got.emplace_back(d->header.type, coords);
    }
    // The coordinates were copied into got, so cairo's copy can be freed before the comparison.
    cairo_path_destroy(replayed);
    cairo_destroy(cr);
    // The quadratic (0,0) (30,0) (30,30) becomes the cubic with controls 2/3 of the way to its control point;
    // after the close the cubic continues from the subpath's start.
    const std::vector<std::pair<cairo_path_data_type_t, std::vector<double>>> want{
        {CAIRO_PATH_MOVE_TO, {0, 0}},  {CAIRO_PATH_CURVE_TO, {20, 0, 30, 10, 30, 30}},
        {CAIRO_PATH_LINE_TO, {0, 30}}, {CAIRO_PATH_CLOSE_PATH, {}},
        {CAIRO_PATH_MOVE_TO, {0, 0}},  {CAIRO_PATH_CURVE_TO, {1, 2, 3, 4, 5, 6}},
    };
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].first, want[k].first) << k;
        ASSERT_EQ(got[k].second.size(), want[k].second.size()) << k;
        for (std::size_t j = 0; j < want[k].second.size(); ++j)
            EXPECT_NEAR(got[k].second[j], want[k].second[j], 1e-4) << k << "/" << j;
    }
}

TEST(Path, BoundsTransformAndFiniteness) {
    Path path;
    EXPECT_FALSE(path.bounds());
    path.move_to(1, 2);
    // The curve itself only reaches about x = 6.8 and y = -0.25; bounds of 10 and -4 come from the
    // control point, giving a box that is larger than the curve but encloses it.
    path.quad_to(10, -4, 5, 6);  // the control point counts towards the bounds
    const auto b = path.bounds();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->left, 1);
    EXPECT_EQ(b->top, -4);
    EXPECT_EQ(b->right, 10);
    EXPECT_EQ(b->bottom, 6);
    const Path moved = path.transformed(Affine::translate(10, 100));
    EXPECT_EQ(moved.points().front(), (PointF{11, 102}));
    // A transform moves points and leaves the verb sequence as it was.
    EXPECT_EQ(moved.verbs(), path.verbs());
    EXPECT_TRUE(path.is_finite());
    path.line_to(NAN, 0);
    EXPECT_FALSE(path.is_finite());
}
