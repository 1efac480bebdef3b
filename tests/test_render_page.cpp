#include <cairo.h>
#include <gtest/gtest.h>

#include "render_test_util.h"
#include "vantrelo/core.h"

using namespace vantrelo;
using vantrelo::test::near_pixel;

namespace {

ComicPage page_of(double w, double h, std::string bg = "#FFFFFF") {
    ComicPage p;
    p.width = w;
    p.height = h;
    p.backgroundHex = std::move(bg);
    return p;
}

Pixmap background(const ComicPage& page, float scale) {
    Pixmap p = test::blank(page_raster_side(page.width, scale), page_raster_side(page.height, scale));
    paint_page_background(p, page, scale);
    return p;
}

bool same_pixels(const Pixmap& a, const Pixmap& b) {
    return unpremultiply_to_rgba(a) == unpremultiply_to_rgba(b) && a.width() == b.width();
}

}  // namespace

TEST(PageRaster, SidesAtTheUsualResolutions) {
    struct Case {
        double w, h;
        std::uint32_t dpi, pw, ph;
    };
    const Case cases[] = {
        {612, 792, 72, 612, 792},    {612, 792, 96, 816, 1056},        {612, 792, 150, 1275, 1650},
        {612, 792, 300, 2550, 3300}, {840, 594, 150, 1750, 1238},      {10, 10, 72, 24, 24},
        {0, 0, 300, 24, 24},         {-50, 1e30, 72, 24, 4294967295u},
    };
    for (const Case& c : cases) {
        const float s = float(c.dpi) / 72.0f;
        EXPECT_EQ(page_raster_side(c.w, s), c.pw) << c.w << " at " << c.dpi;
        EXPECT_EQ(page_raster_side(c.h, s), c.ph) << c.h << " at " << c.dpi;
    }
    EXPECT_EQ(page_raster_side(std::nan(""), 1.0f), 24u);
}

TEST(PageBackground, OpaqueColourIgnoresItsAlphaDigits) {
    const Pixmap a = background(page_of(40, 40, "#FF000080"), 1.0f);
    EXPECT_TRUE(near_pixel(a, 20, 20, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(same_pixels(a, background(page_of(40, 40, "#FF0000"), 1.0f)));
}

TEST(PageBackground, GradientCoversOnlyThePage) {
    ComicPage page = page_of(10, 10, "#000000");
    page.backgroundGradientEndHex = "#FFFFFF40";
    const Pixmap p = background(page, 1.0f);
    ASSERT_EQ(p.width(), 24u);
    // Beyond the 10 x 10 page only the background colour shows.
    EXPECT_TRUE(near_pixel(p, 20, 20, {0, 0, 0, 255}, 0));
    EXPECT_TRUE(near_pixel(p, 20, 5, {0, 0, 0, 255}, 0));
    // The end colour is opaque: the bottom row is near white, the top near black.
    EXPECT_GT(p.pixel(2, 9).r, 200);
    EXPECT_LT(p.pixel(1, 0).r, 30);
    EXPECT_EQ(p.pixel(2, 9).a, 255);
}

TEST(PageBackground, GradientRunsDownAndLeansRight) {
    ComicPage page = page_of(400, 400, "#000000");
    page.backgroundGradientEndHex = "#FFFFFF";
    const Pixmap p = background(page, 1.0f);
    // Along the gradient axis t = (0.25 x x + y) / (0.0625 + 1) / 400 (for the vector (100, 400)).
    auto expect_t = [&](std::uint32_t x, std::uint32_t y) {
        const double t = (100.0 * (x + 0.5) + 400.0 * (y + 0.5)) / (100.0 * 100.0 + 400.0 * 400.0);
        EXPECT_NEAR(p.pixel(x, y).g, 255.0 * std::min(t, 1.0), 2.0) << x << "," << y;
    };
    expect_t(0, 200);
    expect_t(399, 200);
    expect_t(200, 100);
    expect_t(399, 399);
}

TEST(PageBackground, NoTextureAndNoneAgree) {
    ComicPage a = page_of(100, 80, "#336699");
    ComicPage b = a;
    b.texture = PageTexture::None;
    EXPECT_TRUE(same_pixels(background(a, 1.5f), background(b, 1.5f)));
}

TEST(PageTextures, HalftoneDotsOnLightAndDarkPages) {
    ComicPage light = page_of(200, 200, "#FFFFFF");
    light.texture = PageTexture::Halftone;
    const Pixmap p = background(light, 1.0f);
    // First row's first dot at (6, 6), second row's at (15, 24): black at alpha 28 over white.
    const std::uint8_t dark = std::uint8_t(255 - 255 * 28 / 255);
    EXPECT_TRUE(near_pixel(p, 6, 6, {dark, dark, dark, 255}, 2));
    EXPECT_TRUE(near_pixel(p, 15, 24, {dark, dark, dark, 255}, 2));
    EXPECT_TRUE(near_pixel(p, 6, 24, {255, 255, 255, 255}, 0));  // odd rows start at 15
    EXPECT_TRUE(near_pixel(p, 15, 15, {255, 255, 255, 255}, 0));

    // Dots grow from 3.125 near the middle to 6.5 at the corners.
    ComicPage big = page_of(600, 600, "#FFFFFF");
    big.texture = PageTexture::Halftone;
    const Pixmap q = background(big, 1.0f);
    EXPECT_TRUE(near_pixel(q, 6 + 5, 6, {dark, dark, dark, 255}, 2));   // inside r 6.5
    EXPECT_TRUE(near_pixel(q, 294 + 5, 294, {255, 255, 255, 255}, 0));  // outside r 3.125
    EXPECT_TRUE(near_pixel(q, 294 + 2, 294, {dark, dark, dark, 255}, 2));

    ComicPage grey = page_of(40, 40, "#9B9B9B");  // 155 grey: luma 155 is not above 155
    grey.texture = PageTexture::Halftone;
    const Pixmap g = background(grey, 1.0f);
    const int lit = 155 + (255 - 155) * 34 / 255;
    EXPECT_TRUE(near_pixel(g, 6, 6, {std::uint8_t(lit), std::uint8_t(lit), std::uint8_t(lit), 255}, 2));
}

TEST(PageTextures, RadialSwirlWedges) {
    ComicPage page = page_of(200, 200, "#000000");
    page.texture = PageTexture::RadialSwirl;
    const Pixmap p = background(page, 1.0f);
    const std::uint8_t lit = 24;
    // 7.5 degrees below +x lies in the first wedge; 22.5 degrees in the first gap.
    auto at = [&](float degrees, float r) {
        const float a = degrees * kPiF / 180.0f;
        return p.pixel(std::uint32_t(100 + r * std::cos(a)), std::uint32_t(100 + r * std::sin(a)));
    };
    EXPECT_NEAR(at(7.5f, 80).r, lit, 1);
    EXPECT_EQ(at(22.5f, 80).r, 0);
    EXPECT_NEAR(at(37.5f, 80).r, lit, 1);
    EXPECT_EQ(at(-7.5f, 80).r, 0);  // the last gap runs up to +x
}

TEST(PageTextures, FlecksAreRepeatableAndCapped) {
    for (PageTexture t : {PageTexture::Newsprint, PageTexture::Grunge}) {
        ComicPage page = page_of(612, 792, "#808080");
        page.texture = t;
        const Pixmap a = background(page, 0.5f);
        const Pixmap b = background(page, 0.5f);
        EXPECT_TRUE(same_pixels(a, b));
        // Something darker and something lighter than the grey exists.
        const auto rgba = unpremultiply_to_rgba(a);
        int darker = 0, lighter = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            darker += rgba[i] < 0x80;
            lighter += rgba[i] > 0x80;
        }
        EXPECT_GT(darker, 100);
        EXPECT_GT(lighter, 100);
    }
}

TEST(PageTextures, FlecksFollowTheirGenerator) {
    // The draws worked out here, apart from the renderer: seed 983, three draws
    // a fleck, the white pass continuing where the black one stopped. The centre
    // of the first black fleck darkens a grey page; the first white fleck lightens it.
    std::uint32_t state = 983;
    auto draw = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state % 65536u) / 65536.0f;
    };
    const std::uint32_t n = 612 * 792 / 68;  // 7128 flecks a pass
    float first[2][3] = {};
    for (int pass = 0; pass < 2; ++pass)
        for (std::uint32_t i = 0; i < n; ++i) {
            const float u1 = draw(), u2 = draw(), u3 = draw();
            if (i == 0) first[pass][0] = u1, first[pass][1] = u2, first[pass][2] = u3;
        }
    ComicPage page = page_of(612, 792, "#808080");
    page.texture = PageTexture::Newsprint;
    const Pixmap p = background(page, 1.0f);
    const auto at = [&](const float* u) {
        return p.pixel(std::uint32_t(u[1] * 612.0f), std::uint32_t(u[2] * 792.0f));
    };
    EXPECT_LT(at(first[0]).r, 0x80);
    EXPECT_GT(at(first[1]).r, 0x80);
}

TEST(PageTextures, HugePagesStayBounded) {
    // A page far larger than its raster: the texture loops only over what can show.
    for (PageTexture t : {PageTexture::Halftone, PageTexture::Newsprint, PageTexture::RadialSwirl}) {
        ComicPage page = page_of(1e12, 1e12, "#FFFFFF");
        page.texture = t;
        page.backgroundGradientEndHex = "#000000";
        Pixmap p = test::blank(64, 64);
        paint_page_background(p, page, 0.01f);
        EXPECT_EQ(p.pixel(10, 10).a, 255);
    }
}

TEST(Bridges, StrokeThenFillWithClampedOpacity) {
    BalloonBridge b;
    b.fill_hex = "#FF0000";
    b.stroke_hex = "#0000FF";
    b.start = {10, 50};
    b.control = {50, 50};
    b.end = {90, 50};
    b.thickness = 10;
    b.stroke_width = 3;
    b.opacity = 1.7;
    Pixmap p = test::blank(100, 100);
    draw_balloon_bridge(p, b, 1.0f);
    EXPECT_TRUE(near_pixel(p, 50, 50, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near_pixel(p, 50, 42, {0, 0, 255, 255}, 0));  // outer width 16: y 42..58
    EXPECT_EQ(p.pixel(50, 40).a, 0);
    EXPECT_TRUE(near_pixel(p, 4, 50, {0, 0, 255, 255}, 0));  // round caps reach 8 beyond the end

    b.stroke_width = 0;  // a single stroke of the fill colour
    Pixmap q = test::blank(100, 100);
    draw_balloon_bridge(q, b, 1.0f);
    EXPECT_TRUE(near_pixel(q, 50, 46, {255, 0, 0, 255}, 0));
    EXPECT_EQ(q.pixel(50, 42).a, 0);

    // The colours' own alpha digits play no part: the opacity alone sets the alpha.
    b.fill_hex = "#FF000080";
    Pixmap half = test::blank(100, 100);
    draw_balloon_bridge(half, b, 1.0f);
    EXPECT_TRUE(near_pixel(half, 50, 50, {255, 0, 0, 255}, 0));

    b.opacity = -1;
    Pixmap r = test::blank(100, 100);
    draw_balloon_bridge(r, b, 1.0f);
    EXPECT_EQ(r.pixel(50, 50).a, 0);
}

TEST(Bridges, BentCurveFollowsTheControlPoint) {
    BalloonBridge b;
    b.fill_hex = "#00FF00";
    b.stroke_hex = "#000000";
    b.start = {10, 80};
    b.control = {50, 0};
    b.end = {90, 80};
    b.thickness = 6;
    b.opacity = 0.5;
    Pixmap p = test::blank(100, 100);
    draw_balloon_bridge(p, b, 1.0f);
    // The quadratic's midpoint is at (50, 40), halfway from the chord to the control point.
    EXPECT_TRUE(near_pixel(p, 50, 40, {0, test::pm(255, 127), 0, 127}, 1));
    EXPECT_EQ(p.pixel(50, 80).a, 0);
    EXPECT_EQ(p.pixel(50, 10).a, 0);
}

TEST(PageBackgroundPreview, SizesAndOpacity) {
    const auto a = render_page_background(page_of(612, 792), 96);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 816u);
    EXPECT_EQ(a->height, 1056u);
    const auto b = render_page_background(page_of(10, 10, "#12345678"), 96);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 24u);
    EXPECT_EQ(b->height, 24u);
    EXPECT_EQ(b->pixels[4 * 23 * 24 + 4 * 23 + 3], 255);
    EXPECT_EQ(b->pixels[0], 0x12);
    EXPECT_FALSE(render_page_background(page_of(1e9, 100), 96));
}

TEST(PageTextures, ASmallerRasterShowsTheSameCorner) {
    // Textures skip marks the raster cannot show; the part both rasters show must agree.
    for (PageTexture t :
         {PageTexture::Newsprint, PageTexture::Grunge, PageTexture::Halftone, PageTexture::RadialSwirl}) {
        ComicPage page = page_of(300, 300, "#D0C8B0");
        page.texture = t;
        Pixmap big = test::blank(450, 450);
        Pixmap small = test::blank(90, 70);
        paint_page_background(big, page, 1.5f);
        paint_page_background(small, page, 1.5f);
        int worst = 0;
        for (std::uint32_t y = 0; y < 70; ++y)
            for (std::uint32_t x = 0; x < 90; ++x) {
                const auto a = small.pixel(x, y), b = big.pixel(x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        EXPECT_LE(worst, 2) << int(t);
    }
}
