/*
 * Renders small hand-built pages and elements and checks the pixel size of the result, with a few
 * pixels read back to prove drawing order and placement. Page pixmaps are sized by a DPI,
 * thumbnails by a wanted long side, and element previews by a zoom and a margin. The tests share
 * one set of fonts. Sizes too large to draw must come back as an empty result, not as a crash.
 */
#include <gtest/gtest.h>

#include "render_test_util.h"
#include "vantrelo/core.h"

using namespace vantrelo;

namespace {

// The function-local static loads the fonts on the first call and keeps them for the rest of the
// run.
const RenderFonts& fonts() {
    static RenderFonts f = load_render_fonts();
    return f;
}

ComicPage page_of(double w, double h) {
    ComicPage p;
    p.width = w;
    p.height = h;
    return p;
}

// Replaces just the size, so the origin stays where new_element put it for its default size.
ComicElement element_of(ElementKind kind, double w, double h) {
    ComicElement e = new_element(kind, 300, 300);
    e.frame.size = {w, h};
    return e;
}

}  // namespace

TEST(PagePixmap, SizesAtTheExportResolutions) {
    struct Case {
        double w, h;
        std::uint32_t dpi, pw, ph;
    };
    // A side is points x DPI / 72, rounded: 594 at 150 DPI is 1237.5, so 1238. The last case would
    // be 10 pixels and shows the minimum of 24.
    for (const Case& c : {Case{612, 792, 72, 612, 792}, Case{612, 792, 300, 2550, 3300},
                          Case{840, 594, 150, 1750, 1238}, Case{10, 10, 72, 24, 24}}) {
        auto p = render_page_pixmap(page_of(c.w, c.h), c.dpi, fonts());
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width(), c.pw);
        EXPECT_EQ(p->height(), c.ph);
    }
    // This would need 25500 x 33000 pixels.
    auto too_big = render_page_pixmap(page_of(612, 792), 3000, fonts());
    ASSERT_FALSE(too_big);
    EXPECT_EQ(too_big.error(), "Pixmap alloc failed");
}

TEST(PagePixmap, BridgesLieUnderTheEarlierBalloon) {
    ComicPage page = page_of(300, 200);
    ComicElement a = new_element(ElementKind::Balloon, 80, 100);
    ComicElement b = new_element(ElementKind::Balloon, 220, 100);
    a.frame = {{30, 70}, {100, 60}};
    b.frame = {{170, 70}, {100, 60}};
    // With no tails and no text, just the outlines and fills can colour the sampled pixels.
    for (ComicElement* e : {&a, &b}) {
        e->balloonTails = std::vector<ComicBalloonTail>{};
        e->fillHex = "#FFFFFF";
        e->text.clear();
    }
    a.fillHex = "#FF0000";
    a.artwork->nextBalloonId = b.id;
    a.artwork->bridgeBend = 0;
    // A panel between the two balloons covers the bridge.
    ComicElement panel = new_element(ElementKind::Panel, 150, 100);
    panel.frame = {{140, 90}, {20, 20}};
    panel.fillHex = "#00FF00";
    panel.strokeWidth = 0;
    // Elements paint in list order. At 72 DPI one point is one pixel: a ends at x 130, the panel
    // covers 140 to 160 and b starts at 170.
    page.elements = {a, panel, b};
    auto p = render_page_pixmap(page, 72, fonts());
    ASSERT_TRUE(p);
    test::write_png(*p, "bridge_under_balloon");
    const auto bridges = balloon_bridges(page);
    ASSERT_EQ(bridges.count(a.id), 1u);
    EXPECT_EQ(p->pixel(150, 100), (Pixmap::Premultiplied{0, 255, 0, 255}));
    EXPECT_EQ(p->pixel(80, 100), (Pixmap::Premultiplied{255, 0, 0, 255}));
    // Between the balloon and the panel the bridge shows in the red fill.
    EXPECT_EQ(p->pixel(135, 100).r, 255);
    // White also has red 255, so the low green is what tells the bridge from a white background.
    EXPECT_LT(p->pixel(135, 100).g, 100);
}

TEST(PageThumbnail, SizesForTheLongSide) {
    struct Case {
        double w, h;
        std::uint32_t tw, th;
    };
    // The size follows from a whole DPI, so the long side can miss 128: 792 points need 11.6 DPI,
    // 12 is used, and 792 x 12 / 72 gives 132.
    for (const Case& c : {Case{612, 792, 102, 132}, Case{792, 612, 132, 102}, Case{720, 720, 130, 130},
                          Case{10, 10, 128, 128}, Case{0, 0, 24, 24}}) {
        const auto t = render_page_thumbnail(page_of(c.w, c.h), 128, fonts());
        ASSERT_TRUE(t) << c.w;
        EXPECT_EQ(t->width, c.tw) << c.w;
        EXPECT_EQ(t->height, c.th) << c.w;
        EXPECT_EQ(t->pixels.size(), std::size_t(c.tw) * c.th * 4);
    }
    // A page too large even at the lowest 12 DPI has no thumbnail.
    EXPECT_FALSE(render_page_thumbnail(page_of(1e9, 1e9), 128, fonts()));
    // At 12 DPI this is 33333 pixels wide but very low, so width alone is enough to refuse it.
    EXPECT_FALSE(render_page_thumbnail(page_of(200000, 10), 128, fonts()));
}

TEST(ElementPreview, SizesAndTransparentMargin) {
    struct Case {
        ElementKind kind;
        double w, h;
        float zoom, margin;
        std::uint32_t pw, ph;
    };
    // A side is (size + 2 x margin) x zoom: (190 + 360) x 1.5 = 825. Zoom is held between 0.4 and
    // 2.5, so 3.0 gives 550 x 2.5 = 1375 and 0.1 gives 220. The last case would be 4 pixels and
    // shows the minimum of 16.
    const Case cases[] = {
        {ElementKind::Balloon, 190, 104, 1.5f, 180, 825, 696},
        {ElementKind::Panel, 220, 160, 1.5f, 180, 870, 780},
        {ElementKind::Balloon, 190, 104, 3.0f, 180, 1375, 1160},
        {ElementKind::Balloon, 190, 104, 0.1f, 180, 220, 186},
        {ElementKind::Panel, 10, 10, 0.4f, 0, 16, 16},
    };
    for (const Case& c : cases) {
        const auto img = render_element_preview(element_of(c.kind, c.w, c.h), fonts(), c.zoom, c.margin);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, c.pw);
        EXPECT_EQ(img->height, c.ph);
        if (c.margin > 0) {
            // Pixel indices of the top left, top right and bottom left corners; each pixel takes
            // four bytes.
            for (std::size_t corner :
                 {std::size_t(0), std::size_t(img->width - 1), std::size_t(img->height - 1) * img->width}) {
                for (int k = 0; k < 4; ++k) EXPECT_EQ(img->pixels[corner * 4 + k], 0);
            }
        }
    }
    EXPECT_FALSE(render_element_preview(element_of(ElementKind::Panel, 1e9, 10), fonts(), 1.5f, 180));
    EXPECT_FALSE(render_element_preview(element_of(ElementKind::Panel, 10, 10), fonts(), 1.5f, 1e30f));
}

TEST(ElementPreview, FrameSitsAtTheMargin) {
    ComicElement e = element_of(ElementKind::Panel, 100, 50);
    // Without stroke and rounding, the panel's edges fall exactly on pixel borders and alpha jumps
    // from 0 to 255.
    e.fillHex = "#000000";
    e.strokeWidth = 0;
    e.cornerRadius = 0;
    const auto img = render_element_preview(e, fonts(), 1.5f, 10);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 150u + 30u);
    auto alpha = [&](std::uint32_t x, std::uint32_t y) {
        return img->pixels[(std::size_t(y) * img->width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(15, 15), 255);  // the frame starts at 10 x 1.5
    EXPECT_EQ(alpha(14, 15), 0);
    // The last covered pixel is 15 + 150 - 1 = 164 across and 15 + 75 - 1 = 89 down.
    EXPECT_EQ(alpha(164, 89), 255);
    EXPECT_EQ(alpha(165, 89), 0);
}
