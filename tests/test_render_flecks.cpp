/*
 * Checks disc filling by painting onto blank pixmaps and reading the pixels back, covering total
 * coverage, source-over blending and rejected input. In each test the painter lives in an inner
 * block, so it is destroyed before the first pixel is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/flecks.h"
#include "render_test_util.h"

using namespace vantrelo;
using render_detail::DiscPainter;

namespace {

// Scales alpha so that one opaque pixel counts as 1; an opaque disc then sums to about its area in
// pixels.
double alpha_sum(const Pixmap& p) {
    double sum = 0;
    for (std::uint32_t y = 0; y < p.height(); ++y)
        for (std::uint32_t x = 0; x < p.width(); ++x) sum += p.pixel(x, y).a;
    return sum / 255.0;
}

}  // namespace

TEST(Discs, CoveredAreaMatchesTheDisc) {
    struct Case {
        float cx, cy, r;
    };
    // Small discs use exact strips, larger ones the rim ramp; centres off the pixel grid.
    const Case cases[] = {{20.3f, 20.7f, 0.3f}, {20.5f, 20.5f, 0.9f},   {20.1f, 19.6f, 1.5f},
                          {20.0f, 20.0f, 2.0f}, {20.37f, 20.81f, 7.5f}, {32.2f, 32.9f, 30.0f}};
    for (const Case& c : cases) {
        Pixmap p = test::blank(64, 64);
        {
            DiscPainter d(p);
            d.fill(c.cx, c.cy, c.r, {255, 255, 255, 255}, 255);
        }
        const double area = kPi * c.r * c.r;
        // The 0.02 floor matters for the smallest disc: at radius 0.3 the area is about 0.283, and
        // 3% of that is under 0.01.
        EXPECT_NEAR(alpha_sum(p), area, std::max(0.03 * area, 0.02)) << "radius " << c.r;
        // Opaque in the middle, nothing beyond the rim.
        if (c.r >= 1.5f) {
            EXPECT_EQ(p.pixel(std::uint32_t(c.cx), std::uint32_t(c.cy)).a, 255);
        }
        // For radius 30 this probes x = 63 (32.2 + 31.5, truncated), the last column of the
        // raster, so a larger case would need a larger pixmap.
        EXPECT_EQ(p.pixel(std::uint32_t(c.cx + c.r + 1.5f), std::uint32_t(c.cy)).a, 0);
    }
}

TEST(Discs, SourceOverOnAnOpaquePage) {
    Pixmap p = test::blank(40, 40);
    {
        DiscPainter d(p);
        d.fill(20, 20, 1000, {255, 255, 255, 255}, 255);  // covers everything
        // Pixel (26, 20) lies inside this disc but outside the radius 4 one, so it shows this
        // blend alone.
        d.fill(20, 20, 8, {0, 0, 0, 255}, 38);
        d.fill(20, 20, 4, {255, 255, 255, 255}, 24);
    }
    EXPECT_TRUE(test::near_pixel(p, 0, 0, {255, 255, 255, 255}, 0));
    EXPECT_TRUE(test::near_pixel(p, 26, 20, {217, 217, 217, 255}, 0));  // 255 x (1 - 38/255)
    // 217 + (255 - 217) x 24/255 = 220.6
    EXPECT_TRUE(test::near_pixel(p, 20, 20, {221, 221, 221, 255}, 0));
}

TEST(Discs, ClippedAndUnusableDiscs) {
    Pixmap p = test::blank(20, 20);
    {
        DiscPainter d(p);
        d.fill(0, 10, 6, {255, 0, 0, 255}, 255);  // half of it lies left of the raster
        for (float bad : {NAN, INFINITY, -INFINITY, 1e30f, -1e30f}) {
            d.fill(bad, 10, 3, {0, 255, 0, 255}, 255);
            d.fill(10, bad, 3, {0, 255, 0, 255}, 255);
        }
        for (float bad_r : {0.0f, -2.0f, NAN, INFINITY}) d.fill(10, 10, bad_r, {0, 255, 0, 255}, 255);
        d.fill(10, 10, 3, {0, 255, 0, 255}, 0);  // alpha 0
    }
    EXPECT_NEAR(alpha_sum(p), kPi * 36 / 2, 0.03 * kPi * 36 / 2);
    // The visible disc is red, so any green comes from a call that should have drawn nothing.
    for (std::uint32_t y = 0; y < 20; ++y)
        for (std::uint32_t x = 0; x < 20; ++x) ASSERT_EQ(p.pixel(x, y).g, 0);
}
