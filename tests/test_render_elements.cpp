#include <gtest/gtest.h>

#include "render_test_util.h"
#include "vantrelo/core.h"

using namespace vantrelo;
using vantrelo::test::near_pixel;
using vantrelo::test::pm;

namespace {

const RenderFonts& fonts() {
    static RenderFonts f = load_render_fonts();
    return f;
}

ComicElement framed(ElementKind kind, double x, double y, double w, double h) {
    ComicElement e;
    e.kind = kind;
    e.frame = {{x, y}, {w, h}};
    e.fillHex = "#FF0000";
    e.strokeHex = "#0000FF";
    e.strokeWidth = 0;
    e.cornerRadius = 0;
    return e;
}

Pixmap draw(const ComicElement& e, std::uint32_t w = 100, std::uint32_t h = 100, float scale = 1.0f) {
    Pixmap p = test::blank(w, h);
    render_element(p, e, Affine::scale(scale, scale), scale, fonts());
    return p;
}

bool identical(const Pixmap& a, const Pixmap& b) {
    return unpremultiply_to_rgba(a) == unpremultiply_to_rgba(b);
}

bool blank_raster(const Pixmap& p) {
    for (std::uint8_t v : unpremultiply_to_rgba(p))
        if (v != 0) return false;
    return true;
}

}  // namespace

TEST(RoundedRect, CornersAndDegenerateSizes) {
    const auto plain = rounded_rect_path(0, 0, 10, 10, 0.5f);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->verbs().size(), 5u);  // move, 3 lines, close
    const auto round = rounded_rect_path(0, 0, 40, 20, 50);
    ASSERT_TRUE(round);
    // The radius is limited to half the shorter side: the first point is (10, 0).
    EXPECT_EQ(round->points().front(), (PointF{10, 0}));
    const float k = 0.5522848f * 10.0f;
    EXPECT_EQ(round->points()[2], (PointF{30 + k, 0}));
    EXPECT_EQ(rounded_rect_path(0, 0, 40, 20, std::nanf(""))->verbs().size(), 5u);
    EXPECT_EQ(rounded_rect_path(0, 0, 40, 20, INFINITY)->points().front(), (PointF{10, 0}));
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        EXPECT_FALSE(rounded_rect_path(0, 0, bad, 10, 0));
        EXPECT_FALSE(rounded_rect_path(0, 0, 10, bad, 0));
    }
}

TEST(PanelDrawing, FillStrokeAndOpacity) {
    ComicElement e = framed(ElementKind::Panel, 20, 20, 60, 60);
    e.strokeWidth = 4;
    const Pixmap p = draw(e);
    EXPECT_TRUE(near_pixel(p, 50, 50, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near_pixel(p, 20, 50, {0, 0, 255, 255}, 0));  // stroke centred on the edge, 2 each side
    EXPECT_TRUE(near_pixel(p, 18, 50, {0, 0, 255, 255}, 0));
    EXPECT_EQ(p.pixel(16, 50).a, 0);

    e.opacity = 0.5;
    EXPECT_TRUE(near_pixel(draw(e), 50, 50, {pm(255, 127), 0, 0, 127}, 0));
    e.opacity = 1.7;
    EXPECT_TRUE(identical(draw(e), p));
    e.opacity = -1;
    EXPECT_TRUE(blank_raster(draw(e)));

    // The fill colour's own alpha is multiplied by the opacity.
    ComicElement half = framed(ElementKind::Sticker, 20, 20, 60, 60);
    half.fillHex = "#00FF0080";
    half.opacity = 0.5;
    EXPECT_TRUE(near_pixel(draw(half), 50, 50, {0, pm(255, 64), 0, 64}, 0));
}

TEST(PanelDrawing, ZeroWidthIsOnePointWide) {
    ComicElement e = framed(ElementKind::Image, 10, 10, 0, 50);
    e.fillHex = "#000000";
    const Pixmap p = draw(e, 80, 250, 4.0f);
    EXPECT_TRUE(near_pixel(p, 41, 100, {0, 0, 0, 255}, 0));  // 40..44 px
    EXPECT_EQ(p.pixel(45, 100).a, 0);
}

TEST(PanelDrawing, RotationThreshold) {
    ComicElement e = framed(ElementKind::Panel, 100, 100, 800, 800);
    const Pixmap flat = draw(e, 1000, 1000);
    e.rotationDegrees = 0.01;
    EXPECT_TRUE(identical(draw(e, 1000, 1000), flat));
    e.rotationDegrees = 0.02;
    EXPECT_FALSE(identical(draw(e, 1000, 1000), flat));
    // 90 degrees about the centre turns a wide panel upright.
    ComicElement wide = framed(ElementKind::Panel, 10, 40, 80, 20);
    wide.rotationDegrees = 90;
    const Pixmap turned = draw(wide);
    EXPECT_TRUE(near_pixel(turned, 50, 15, {255, 0, 0, 255}, 0));
    EXPECT_EQ(turned.pixel(15, 50).a, 0);
}

TEST(PanelDrawing, FreeformOutline) {
    ComicElement e = framed(ElementKind::Panel, 0, 0, 100, 100);
    e.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0}, {0, 1}};
    const Pixmap tri = draw(e);
    EXPECT_TRUE(near_pixel(tri, 20, 20, {255, 0, 0, 255}, 0));
    EXPECT_EQ(tri.pixel(80, 80).a, 0);
    e.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 1}};
    e.artwork = default_artwork();
    e.artwork->shadow = true;
    e.strokeWidth = 3;
    EXPECT_TRUE(blank_raster(draw(e)));
}

TEST(PanelDrawing, ShadowTurnsWithTheElement) {
    ComicElement e = framed(ElementKind::Panel, 20, 20, 40, 40);
    e.fillHex = "#FFFFFF00";  // transparent: only the shadow shows
    e.artwork = default_artwork();
    e.artwork->shadow = true;
    const Pixmap p = draw(e);
    EXPECT_TRUE(near_pixel(p, 63, 66, {0, 0, 0, 105}, 0));  // offset (5, 7)
    EXPECT_EQ(p.pixel(22, 22).a, 0);
    e.rotationDegrees = 90;  // the offset (5, 7) now points to (-7, 5)
    const Pixmap r = draw(e);
    EXPECT_TRUE(near_pixel(r, 15, 63, {0, 0, 0, 105}, 0));
    EXPECT_EQ(r.pixel(63, 66).a, 0);
}

TEST(PanelDrawing, VerticalGradientFill) {
    ComicElement e = framed(ElementKind::Panel, 0, 0, 100, 100);
    e.fillHex = "#000000";
    e.artwork = default_artwork();
    e.artwork->gradientEndHex = "#FFFFFF";
    const Pixmap p = draw(e);
    EXPECT_NEAR(p.pixel(50, 0).g, 1, 2);
    EXPECT_NEAR(p.pixel(50, 50).g, 128, 2);
    EXPECT_NEAR(p.pixel(10, 99).g, 253, 2);
    EXPECT_EQ(p.pixel(0, 50), p.pixel(99, 50));  // nothing changes across
}

TEST(FillPatterns, MarksInTheStrokeColour) {
    struct Case {
        FillPattern pattern;
        std::uint32_t x, y;    // a pixel on a mark
        std::uint32_t gx, gy;  // a pixel between marks
        std::uint8_t alpha;
    };
    const Case cases[] = {
        {FillPattern::Halftone, 14, 14, 19, 14, 56},    // dots at 10 + 4, rows 11 apart
        {FillPattern::Halftone, 19, 25, 14, 25, 56},    // odd rows start at 10 + 9.5
        {FillPattern::Crosshatch, 16, 17, 24, 17, 44},  // on x + y = 34, between x - y = 4 and 18
        {FillPattern::Paper, 10, 13, 10, 17, 28},       // the first row starts at (10, 13)
    };
    // The stroke colour lends only its red, green and blue: a transparent one draws the same marks.
    for (const char* stroke : {"#00FF00", "#00FF0000"}) {
        for (const Case& c : cases) {
            ComicElement e = framed(ElementKind::Panel, 10, 10, 80, 80);
            e.fillHex = "#FFFFFF00";
            e.strokeHex = stroke;
            e.fillPattern = c.pattern;
            const Pixmap p = draw(e);
            EXPECT_NEAR(p.pixel(c.x, c.y).a, c.alpha, 16) << int(c.pattern) << " at " << c.x << "," << c.y;
            EXPECT_LE(p.pixel(c.gx, c.gy).a, 2) << int(c.pattern);
            EXPECT_EQ(p.pixel(5, 5).a, 0) << int(c.pattern);  // clipped to the outline
            EXPECT_EQ(p.pixel(c.x, c.y).r, 0);
        }
    }
}

TEST(FillPatterns, SpeedlinesRadiateFromTheCentre) {
    ComicElement e = framed(ElementKind::Panel, 0, 0, 100, 100);
    e.fillHex = "#FFFFFF00";
    e.strokeHex = "#000000";
    e.fillPattern = FillPattern::Speedlines;
    const Pixmap p = draw(e);
    // Ray 0 runs along +x from 0.14 R (about 20) to the edge; ray 1 starts at 0.28 R.
    EXPECT_NEAR(p.pixel(80, 50).a, 56, 20);
    EXPECT_LE(p.pixel(60, 50).a, 2);
    EXPECT_LE(p.pixel(50, 50).a, 2);
    e.opacity = -1;
    EXPECT_TRUE(blank_raster(draw(e)));
}

TEST(FillPatterns, HugeElementsStayBounded) {
    for (FillPattern pattern : {FillPattern::Halftone, FillPattern::Crosshatch, FillPattern::Paper}) {
        ComicElement e = framed(ElementKind::Panel, -1e5, -1e5, 2e5, 2e5);
        e.fillPattern = pattern;
        const Pixmap p = draw(e, 64, 64);
        EXPECT_EQ(p.pixel(32, 32).a, 255);
    }
}

TEST(StrokeStyles, DashIntervals) {
    using V = std::vector<float>;
    EXPECT_EQ(stroke_dash_intervals(StrokeStyle::Clean, 3), V{});
    EXPECT_EQ(stroke_dash_intervals(StrokeStyle::Rough, 1), (V{6, 0.8f}));
    EXPECT_EQ(stroke_dash_intervals(StrokeStyle::Marker, 4), (V{12, 3.2f}));
    EXPECT_EQ(stroke_dash_intervals(StrokeStyle::Brush, 0.5f), (V{6, 0.8f}));
    EXPECT_EQ(stroke_dash_intervals(StrokeStyle::Dashed, 7), (V{10, 6}));
    EXPECT_EQ(stroke_dash_intervals(StrokeStyle::Dotted, 1), (V{1.5f, 4.4f}));
    EXPECT_EQ(stroke_dash_intervals(StrokeStyle::DoubleLine, 2), (V{18, 3, 2, 3}));
    for (StrokeStyle s : {StrokeStyle::DryBrush, StrokeStyle::Scratch, StrokeStyle::Pencil, StrokeStyle::Ink})
        EXPECT_EQ(stroke_dash_intervals(s, 2), V{});
}

TEST(StrokeStyles, DashesAlongALine) {
    Path line;
    line.move_to(0, 10);
    line.line_to(100, 10);
    auto stroked = [&](StrokeStyle style, float width) {
        Pixmap p = test::blank(100, 20);
        stroke_path_styled(p, line, {0, 0, 0, 255}, 1.0f, width, style, Affine::identity());
        return p;
    };
    const Pixmap dashed = stroked(StrokeStyle::Dashed, 4);
    EXPECT_EQ(dashed.pixel(5, 10).a, 255);
    EXPECT_EQ(dashed.pixel(13, 10).a, 0);
    EXPECT_EQ(dashed.pixel(20, 10).a, 255);
    EXPECT_EQ(dashed.pixel(20, 11).a, 255);  // width 4: rows 8..11
    EXPECT_EQ(dashed.pixel(20, 12).a, 0);

    // Dotted: round caps make each 1.5 long dash a dot of width 4 every 8.8.
    const Pixmap dotted = stroked(StrokeStyle::Dotted, 4);
    EXPECT_EQ(dotted.pixel(9, 10).a, 255);  // second dot covers 8.8 - 2 .. 10.3 + 2
    EXPECT_EQ(dotted.pixel(4, 10).a, 0);    // gap between 3.5 and 6.8
    const Pixmap solid = stroked(StrokeStyle::Pencil, 4);
    for (std::uint32_t x = 0; x < 100; x += 7) EXPECT_EQ(solid.pixel(x, 10).a, 255);

    // Colour alpha times opacity, and the width scales with the transform.
    Pixmap half = test::blank(100, 40);
    stroke_path_styled(half, line, {0, 0, 255, 128}, 0.5f, 2, StrokeStyle::Clean, Affine::scale(1, 2));
    EXPECT_TRUE(near_pixel(half, 50, 18, {0, 0, pm(255, 64), 64}, 0));  // rows 18..21
    EXPECT_EQ(half.pixel(50, 17).a, 0);
}

TEST(StrokeStyles, BadValuesDrawNothingAndHarmNothing) {
    Path line;
    line.move_to(0, 10);
    line.line_to(100, 10);
    Pixmap p = test::blank(100, 20);
    for (float w : {std::nanf(""), -3.0f, INFINITY})
        stroke_path_styled(p, line, {0, 0, 0, 255}, 1.0f, w, StrokeStyle::Rough, Affine::identity());
    stroke_path_styled(p, line, {0, 0, 0, 255}, 1.0f, 2, StrokeStyle::Dashed, Affine::scale(0, 0));
    stroke_path_styled(p, line, {0, 0, 0, 255}, 1.0f, 2, StrokeStyle::Dashed, Affine::scale(NAN, 1));
    EXPECT_TRUE(blank_raster(p));
    // The raster still takes later drawing.
    stroke_path_styled(p, line, {0, 0, 0, 255}, 1.0f, 2, StrokeStyle::Clean, Affine::identity());
    EXPECT_EQ(p.pixel(50, 10).a, 255);
}

TEST(PhotoPlacement, FillAgainstFit) {
    // A 20 x 10 image: left half red, right half green.
    RgbaImage image{20, 10, {}};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const std::uint8_t px[4] = {std::uint8_t(x < 10 ? 255 : 0), std::uint8_t(x < 10 ? 0 : 255), 0,
                                        255};
            image.pixels.insert(image.pixels.end(), px, px + 4);
        }
    Pixmap fill = test::blank(100, 100);
    draw_photo_fitted(fill, image, 0, 0, 100, 100, false, 1, 0, 0, 0, 50, 50, nullptr);
    // Filled: 200 x 100 centred, so the box is covered top to bottom.
    EXPECT_EQ(fill.pixel(50, 0).a, 255);
    EXPECT_EQ(fill.pixel(50, 99).a, 255);
    EXPECT_EQ(fill.pixel(2, 50).r, 255);
    EXPECT_EQ(fill.pixel(97, 50).g, 255);

    Pixmap fit = test::blank(100, 100);
    draw_photo_fitted(fit, image, 0, 0, 100, 100, true, 1, 0, 0, 0, 50, 50, nullptr);
    // Fitted: 100 x 50 between y 25 and 75.
    EXPECT_EQ(fit.pixel(50, 10).a, 0);
    EXPECT_EQ(fit.pixel(50, 90).a, 0);
    EXPECT_EQ(fit.pixel(10, 50), (Pixmap::Premultiplied{255, 0, 0, 255}));
    EXPECT_EQ(fit.pixel(90, 50), (Pixmap::Premultiplied{0, 255, 0, 255}));
}

TEST(PhotoPlacement, ZoomPanRotateAndMask) {
    RgbaImage image{1, 1, {0, 0, 255, 255}};
    // Zoomed to half and moved right by 20: covers 45..95 x 25..75.
    Pixmap p = test::blank(100, 100);
    draw_photo_fitted(p, image, 0, 0, 100, 100, true, 0.5f, 20, 0, 0, 50, 50, nullptr);
    EXPECT_EQ(p.pixel(50, 50).a, 255);
    EXPECT_EQ(p.pixel(40, 50).a, 0);
    EXPECT_EQ(p.pixel(92, 50).a, 255);
    EXPECT_EQ(p.pixel(96, 50).a, 0);
    EXPECT_EQ(p.pixel(50, 22).a, 0);
    // The zoom never goes below 0.1.
    Pixmap tiny = test::blank(100, 100);
    draw_photo_fitted(tiny, image, 0, 0, 100, 100, true, -4, 0, 0, 0, 50, 50, nullptr);
    EXPECT_EQ(tiny.pixel(50, 50).a, 255);
    EXPECT_EQ(tiny.pixel(44, 50).a, 0);

    Path circle;
    circle.add_circle(50, 50, 20);
    const auto mask = make_clip_mask(circle, Affine::identity());
    ASSERT_TRUE(mask);
    Pixmap masked = test::blank(100, 100);
    draw_photo_fitted(masked, image, 0, 0, 100, 100, false, 1, 0, 0, 45, 50, 50, &*mask);
    EXPECT_EQ(masked.pixel(50, 50).a, 255);
    EXPECT_EQ(masked.pixel(50, 25).a, 0);
    EXPECT_EQ(masked.pixel(5, 5).a, 0);
    EXPECT_FALSE(make_clip_mask(circle, Affine::scale(0, 1)));
    EXPECT_FALSE(make_clip_mask(Path{}, Affine::identity()));

    Pixmap none = test::blank(10, 10);
    draw_photo_fitted(none, image, 0, 0, 0, 10, true, 1, 0, 0, 0, 5, 5, nullptr);
    draw_photo_fitted(none, RgbaImage{}, 0, 0, 10, 10, true, 1, 0, 0, 0, 5, 5, nullptr);
    EXPECT_TRUE(blank_raster(none));
}

TEST(BalloonDrawing, BodyTailsAndDoubledStroke) {
    ComicElement e = framed(ElementKind::Balloon, 20, 20, 160, 80);
    e.fillHex = "#FFFFFF";
    e.strokeHex = "#000000";
    e.strokeWidth = 3;
    ComicBalloonTail tail = new_balloon_tail();
    tail.tip = CanvasPoint{0.5, 1.8};
    e.balloonTails = std::vector<ComicBalloonTail>{tail};
    const Pixmap p = draw(e, 200, 200);
    EXPECT_TRUE(near_pixel(p, 100, 60, {255, 255, 255, 255}, 0));
    // The outline is strokeWidth wide outside the oval: at the right end (180, 60).
    EXPECT_TRUE(near_pixel(p, 181, 60, {0, 0, 0, 255}, 0));
    EXPECT_TRUE(near_pixel(p, 178, 60, {255, 255, 255, 255}, 0));
    EXPECT_EQ(p.pixel(185, 60).a, 0);
    // The tail runs down towards (100, 164), merged with the body without an inner line.
    EXPECT_TRUE(near_pixel(p, 100, 110, {255, 255, 255, 255}, 0));
    EXPECT_TRUE(near_pixel(p, 100, 99, {255, 255, 255, 255}, 0));

    // Headline: no body, the tail is still drawn.
    e.artwork = default_artwork();
    e.artwork->shape = BalloonShape::Headline;
    const Pixmap h = draw(e, 200, 200);
    EXPECT_EQ(h.pixel(60, 40).a, 0);
    EXPECT_EQ(h.pixel(100, 125).a, 255);
}

TEST(BalloonDrawing, ShadowUnderEverything) {
    ComicElement e = framed(ElementKind::Balloon, 20, 20, 100, 60);
    e.fillHex = "#FFFFFF00";
    e.balloonTails = std::vector<ComicBalloonTail>{};
    e.artwork = default_artwork();
    e.artwork->shadow = true;
    const Pixmap p = draw(e, 150, 150);
    EXPECT_TRUE(near_pixel(p, 73, 55, {0, 0, 0, 75}, 0));  // centre (70, 50) moved by (3, 5)
    EXPECT_EQ(p.pixel(70, 22).a, 0);
}

TEST(CaptionDrawing, BoxRoundedAndSuperellipse) {
    ComicElement e = framed(ElementKind::Caption, 10, 10, 80, 40);
    e.fillHex = "#155BD0";
    const Pixmap box = draw(e);
    EXPECT_TRUE(near_pixel(box, 11, 11, {0x15, 0x5B, 0xD0, 255}, 0));  // a box has square corners

    e.artwork = default_artwork();
    e.artwork->shape = BalloonShape::Rounded;
    e.cornerRadius = 12;
    const Pixmap rounded = draw(e);
    EXPECT_EQ(rounded.pixel(11, 11).a, 0);
    EXPECT_TRUE(near_pixel(rounded, 14, 30, {0x15, 0x5B, 0xD0, 255}, 0));

    e.cornerRadius = 0.5;  // too small for a rounded rectangle: the rounded outline shape
    const Pixmap outline = draw(e);
    EXPECT_EQ(outline.pixel(10, 10).a, 0);
    EXPECT_FALSE(identical(outline, rounded));
}

TEST(ElementReach, MarksReachingIntoTheRasterAreDrawn) {
    // Frames that lie wholly off the raster while their stroke, shadow or
    // tail still reaches in; the pixel named must be painted.
    struct Case {
        const char* what;
        ElementKind kind;
        double x, y, w, h;
        double stroke;
        bool shadow;
        double rotation;
        std::uint32_t px, py;
    };
    const Case cases[] = {
        {"panel stroke", ElementKind::Panel, -40, 20, 36, 40, 16, false, 0, 2, 40},
        {"panel shadow", ElementKind::Panel, -40, 20, 37, 40, 0, true, 0, 0, 40},
        {"turned panel corner", ElementKind::Sticker, -44, 20, 40, 40, 0, false, 45, 2, 40},
        {"caption stroke", ElementKind::Caption, -40, 20, 36, 40, 16, false, 0, 2, 40},
        {"balloon stroke", ElementKind::Balloon, -40, 20, 36, 40, 8, false, 0, 1, 40},
    };
    for (const Case& c : cases) {
        ComicElement e = framed(c.kind, c.x, c.y, c.w, c.h);
        e.strokeWidth = c.stroke;
        e.rotationDegrees = c.rotation;
        e.balloonTails = std::vector<ComicBalloonTail>{};
        if (c.shadow) {
            e.artwork = default_artwork();
            e.artwork->shadow = true;
        }
        EXPECT_GT(draw(e).pixel(c.px, c.py).a, 0) << c.what;
    }
    // A tail whose tip lies inside while the body is far out.
    ComicElement b = framed(ElementKind::Balloon, -300, 20, 100, 40);
    ComicBalloonTail tail = new_balloon_tail();
    tail.tip = CanvasPoint{3.5, 0.5};  // (50, 40)
    b.balloonTails = std::vector<ComicBalloonTail>{tail};
    const Pixmap p = draw(b);
    EXPECT_GT(p.pixel(30, 40).a, 0);
    // Far away in every direction, with all parts on: nothing, and no harm.
    for (double off : {-1e6, 1e6, 1e30}) {
        ComicElement far = framed(ElementKind::Panel, off, off, 50, 50);
        far.strokeWidth = 3;
        far.fillPattern = FillPattern::Crosshatch;
        far.artwork = default_artwork();
        far.artwork->shadow = true;
        EXPECT_TRUE(blank_raster(draw(far))) << off;
    }
}

TEST(ElementText, ColourFollowsTheArtworkOrTheFillLuma) {
    const auto brightest = [](const Pixmap& p) {
        int best = 0;
        for (std::uint32_t y = 0; y < p.height(); ++y)
            for (std::uint32_t x = 0; x < p.width(); ++x) {
                const auto q = p.pixel(x, y);
                best = std::max(best, q.r + q.g + q.b);
            }
        return best;
    };
    ComicElement e = framed(ElementKind::Caption, 0, 0, 200, 60);
    e.text = "MMMM";
    e.fillHex = "#155BD0";  // dark: white text
    const Pixmap dark = draw(e, 200, 60);
    EXPECT_GE(brightest(dark), 3 * 250);

    e.fillHex = "#FFFFFF";  // light: the dark ink #1F2328 on white
    const Pixmap light = draw(e, 200, 60);
    bool inked = false;
    for (std::uint32_t y = 0; y < 60 && !inked; ++y)
        for (std::uint32_t x = 0; x < 200 && !inked; ++x)
            inked = near_pixel(light, x, y, {0x1F, 0x23, 0x28, 255}, 0);
    EXPECT_TRUE(inked);

    // With artwork the text colour's own alpha is multiplied by the opacity.
    e.fillHex = "#FFFFFF00";
    e.artwork = default_artwork();
    e.artwork->textHex = "#00FF00C0";
    e.opacity = 0.5;
    const Pixmap art = draw(e, 200, 60);
    int top_alpha = 0;
    for (std::uint32_t y = 0; y < 60; ++y)
        for (std::uint32_t x = 0; x < 200; ++x) {
            const auto q = art.pixel(x, y);
            EXPECT_EQ(q.r, 0);
            top_alpha = std::max<int>(top_alpha, q.a);
        }
    EXPECT_NEAR(top_alpha, 96, 1);

    // Opacity below 0 hides the text with everything else.
    e.opacity = -1;
    e.fillHex = "#FFFFFF";
    EXPECT_TRUE(blank_raster(draw(e, 200, 60)));
    e.artwork.reset();
    EXPECT_TRUE(blank_raster(draw(e, 200, 60)));
}

TEST(ElementText, DefaultSizesOfBalloonsAndCaptions) {
    for (auto [kind, size] : {std::pair{ElementKind::Balloon, 14.0}, std::pair{ElementKind::Caption, 16.0}}) {
        ComicElement e = framed(kind, 10, 10, 180, 80);
        e.fillHex = "#FFFFFF";
        e.text = "Hello there";
        e.balloonTails = std::vector<ComicBalloonTail>{};
        const Pixmap unset = draw(e, 200, 100, 2.0f);
        e.fontSize = size;
        EXPECT_TRUE(identical(unset, draw(e, 200, 100, 2.0f)));
        e.fontSize = size + 4;
        EXPECT_FALSE(identical(unset, draw(e, 200, 100, 2.0f)));
    }
}

namespace {

// A 20 x 10 picture: red left half, blue right half.
SharedBytes two_colour_svg() {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
        "<rect x='0' y='0' width='10' height='10' fill='#FF0000'/>"
        "<rect x='10' y='0' width='10' height='10' fill='#0000FF'/></svg>";
    return SharedBytes(std::vector<std::uint8_t>(svg.begin(), svg.end()));
}

ComicElement photo_element(ElementKind kind, double x, double y, double w, double h) {
    ComicElement e = framed(kind, x, y, w, h);
    e.fillHex = "#00FF00";
    e.imageBytes = two_colour_svg();
    return e;
}

}  // namespace

TEST(ElementPhotos, FilledClippedAndUntouchedByOpacity) {
    ComicElement e = photo_element(ElementKind::Panel, 10, 10, 80, 80);
    e.cornerRadius = 20;
    const Pixmap p = draw(e);
    // Fill mode: the 2:1 picture covers the square, cut at the sides; red left, blue right.
    EXPECT_TRUE(near_pixel(p, 30, 50, {255, 0, 0, 255}, 2));
    EXPECT_TRUE(near_pixel(p, 70, 50, {0, 0, 255, 255}, 2));
    EXPECT_TRUE(near_pixel(p, 35, 12, {255, 0, 0, 255}, 2));
    EXPECT_EQ(p.pixel(12, 12).a, 0);  // outside the rounded corner
    // Opacity hides fill, pattern and stroke, never the photo.
    e.opacity = -1;
    e.strokeWidth = 4;
    e.fillPattern = FillPattern::Halftone;
    const Pixmap hidden = draw(e);
    EXPECT_TRUE(near_pixel(hidden, 30, 50, {255, 0, 0, 255}, 2));
    EXPECT_EQ(hidden.pixel(8, 50).a, 0);  // no stroke
}

TEST(ElementPhotos, FitLeavesBandsAndPipelineRuns) {
    ComicElement e = photo_element(ElementKind::Sticker, 10, 10, 80, 80);
    e.fillHex = "#00FF0000";  // a sticker without fill or stroke shows only its picture
    e.imageContentMode = ImageContentMode::Fit;
    const Pixmap fit = draw(e);
    EXPECT_EQ(fit.pixel(50, 20).a, 0);  // the 80 x 40 picture sits in 30..70
    EXPECT_TRUE(near_pixel(fit, 20, 50, {255, 0, 0, 255}, 2));
    // The element's photo settings go through the pipeline: mirrored, blue comes first.
    e.imageFlipHorizontal = true;
    EXPECT_TRUE(near_pixel(draw(e), 20, 50, {0, 0, 255, 255}, 2));
    // Panned by 30 points and zoomed out to half.
    e.imageFlipHorizontal.reset();
    e.imageOffsetX = 30;
    e.imageScale = 0.5;
    const Pixmap moved = draw(e);  // 40 x 20 picture at 60..100, 40..60, cut at the frame's edge 90
    EXPECT_TRUE(near_pixel(moved, 70, 50, {255, 0, 0, 255}, 2));
    EXPECT_TRUE(near_pixel(moved, 85, 50, {0, 0, 255, 255}, 2));
    EXPECT_EQ(moved.pixel(95, 50).a, 0);
    EXPECT_EQ(moved.pixel(55, 50).a, 0);
}

TEST(ElementPhotos, NoOutlineNoPhoto) {
    ComicElement e = photo_element(ElementKind::Image, 10, 10, 80, 80);
    e.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 1}};
    EXPECT_TRUE(blank_raster(draw(e)));
    e.freeformPoints.reset();
    e.imageBytes = SharedBytes(std::vector<std::uint8_t>{1, 2, 3, 4});  // not a picture: the rest still draws
    EXPECT_TRUE(near_pixel(draw(e), 50, 50, {0, 255, 0, 255}, 0));
}

TEST(ElementPhotos, LibraryBalloonIsItsOwnArtwork) {
    ComicElement e = photo_element(ElementKind::Balloon, 10, 10, 80, 80);
    e.strokeWidth = 3;
    e.strokeHex = "#000000";
    e.artwork = default_artwork();
    e.artwork->shadow = true;
    ComicBalloonTail tail = new_balloon_tail();
    tail.tip = CanvasPoint{0.5, 1.1};
    e.balloonTails = std::vector<ComicBalloonTail>{tail};
    e.imageFlipHorizontal = true;  // not applied: library art is drawn as decoded
    const Pixmap p = draw(e);
    EXPECT_TRUE(near_pixel(p, 20, 50, {255, 0, 0, 255}, 2));  // fitted, red on the left
    EXPECT_EQ(p.pixel(50, 20).a, 0);                          // the band above it
    EXPECT_EQ(p.pixel(50, 95).a, 0);                          // no tail
    EXPECT_EQ(p.pixel(93, 55).a, 0);                          // no shadow, no stroke
}

TEST(ElementRobustness, ExtremeValuesDrawSafely) {
    // Each case changes one field of an element that has every part switched
    // on; every kind must draw without harm and leave the raster usable.
    using Edit = void (*)(ComicElement&);
    const std::pair<const char*, Edit> edits[] = {
        {"huge stroke", [](ComicElement& e) { e.strokeWidth = 1e30; }},
        {"large stroke", [](ComicElement& e) { e.strokeWidth = 1e6; }},
        {"NaN stroke", [](ComicElement& e) { e.strokeWidth = NAN; }},
        {"huge rotation", [](ComicElement& e) { e.rotationDegrees = 1e30; }},
        {"NaN rotation", [](ComicElement& e) { e.rotationDegrees = NAN; }},
        {"NaN origin", [](ComicElement& e) { e.frame.origin.x = NAN; }},
        {"huge size",
         [](ComicElement& e) {
             e.frame.size = {1e30, 1e30};
         }},
        {"infinite size",
         [](ComicElement& e) {
             e.frame.size = {INFINITY, 50};
         }},
        {"huge radius", [](ComicElement& e) { e.cornerRadius = 1e30; }},
        {"huge font", [](ComicElement& e) { e.fontSize = 1e30; }},
        {"NaN font", [](ComicElement& e) { e.fontSize = NAN; }},
        {"far tail tip",
         [](ComicElement& e) {
             e.balloonTails->front().tip = CanvasPoint{1e15, -1e15};
         }},
        {"huge tail", [](ComicElement& e) { e.balloonTails->front().length = 1e30; }},
        {"far freeform point",
         [](ComicElement& e) {
             e.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1e20, 0}, {0, 1}};
         }},
        {"NaN opacity", [](ComicElement& e) { e.opacity = NAN; }},
        {"huge photo zoom", [](ComicElement& e) { e.imageScale = 1e30; }},
        {"NaN photo offset", [](ComicElement& e) { e.imageOffsetX = NAN; }},
    };
    const ElementKind kinds[] = {ElementKind::Panel, ElementKind::Sticker, ElementKind::Balloon,
                                 ElementKind::Caption, ElementKind::Lettering};
    for (ElementKind kind : kinds) {
        for (const auto& [what, edit] : edits) {
            ComicElement e = photo_element(kind, 20, 20, 60, 40);
            e.strokeWidth = 3;
            e.text = "Hello";
            e.fillPattern = FillPattern::Crosshatch;
            e.strokeStyle = StrokeStyle::Dotted;
            e.artwork = default_artwork();
            e.artwork->shadow = true;
            e.artwork->gradientEndHex = "#0000FF";
            e.balloonTails = std::vector<ComicBalloonTail>{new_balloon_tail()};
            if (kind == ElementKind::Balloon) e.imageBytes.reset();
            edit(e);
            Pixmap p = test::blank(100, 100);
            render_element(p, e, Affine::identity(), 1.0f, fonts());
            // Still usable afterwards.
            const ComicElement plain = framed(ElementKind::Panel, 90, 90, 10, 10);
            render_element(p, plain, Affine::identity(), 1.0f, fonts());
            EXPECT_EQ(p.pixel(95, 95).a, 255) << what;
        }
    }
}

TEST(ElementReach, ASmallerRasterShowsTheSameCorner) {
    // Marks are skipped by what the raster can show; a raster that shows less
    // must hold the same pixels where it overlaps a larger one (cairo's own
    // edge rounding moves a few by up to 4 levels; a lost mark moves them by 50).
    for (FillPattern pattern :
         {FillPattern::Halftone, FillPattern::Speedlines, FillPattern::Crosshatch, FillPattern::Paper}) {
        for (double rotation : {0.0, 30.0, -75.0}) {
            ComicElement e = framed(ElementKind::Panel, -60, -40, 260, 180);
            e.fillHex = "#FFFFFF";
            e.strokeHex = "#000000";
            e.strokeWidth = 2;
            e.fillPattern = pattern;
            e.rotationDegrees = rotation;
            const Pixmap big = draw(e, 240, 200, 1.5f);
            const Pixmap small = draw(e, 70, 50, 1.5f);
            int worst = 0, differ = 0;
            for (std::uint32_t y = 0; y < 50; ++y)
                for (std::uint32_t x = 0; x < 70; ++x) {
                    const auto a = small.pixel(x, y), b = big.pixel(x, y);
                    const int d = std::max(
                        {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                    worst = std::max(worst, d);
                    differ += d != 0;
                }
            EXPECT_LE(worst, 6) << int(pattern) << " turned " << rotation << ": " << differ
                                << " pixels differ, by up to " << worst;
        }
    }
}
