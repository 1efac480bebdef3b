// Renders every layout template's page (and the sample project's pages) into
// build/test-output/gallery/ so that they can be looked at, and checks that
// each is a full, opaque page.
#include <gtest/gtest.h>

#include "render_test_util.h"
#include "vantrelo/core.h"

using namespace vantrelo;

namespace {

// Full size for looking at; the sanitizer build draws the same pages smaller to stay quick.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint32_t kTemplateDpi = 24, kSampleDpi = 48;
#else
constexpr std::uint32_t kTemplateDpi = 72, kSampleDpi = 150;
#endif

const RenderFonts& fonts() {
    static RenderFonts f = load_render_fonts();
    return f;
}

void render_and_write(const ComicPage& page, const std::string& name, std::uint32_t dpi) {
    auto p = render_page_pixmap(page, dpi, fonts());
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(p->width(), page_raster_side(page.width, float(dpi) / 72.0f));
    // Pages are opaque everywhere.
    for (std::uint32_t y = 0; y < p->height(); y += 37)
        for (std::uint32_t x = 0; x < p->width(); x += 41) ASSERT_EQ(p->pixel(x, y).a, 255) << name;
#if !defined(__SANITIZE_ADDRESS__)
    // The pictures are for looking at; the sanitizer build only checks the drawing.
    std::filesystem::create_directories(test::output_dir() / "gallery");
    test::write_png(*p, "gallery/" + name);
#endif
}

}  // namespace

// One case per template group, so that the groups run side by side.
class GalleryGroup : public ::testing::TestWithParam<unsigned> {};

TEST_P(GalleryGroup, EveryTemplatePage) {
    for (unsigned id = GetParam() * 13; id < GetParam() * 13 + 13; ++id) {
        const ComicPage page = build_template_page(LayoutTemplate(id), 1);
        render_and_write(page, "template_" + std::to_string(id), kTemplateDpi);
    }
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryGroup, ::testing::Range(0u, unsigned(kTemplateCategoryCount)));

TEST(Gallery, SamplePage) {
    render_and_write(sample_page(), "sample_page", kSampleDpi);
}

namespace {

// A page of every balloon shape and tail style, every stroke style and fill
// pattern, captions, chained balloons, shadows, gradients and turned elements.
ComicPage showcase_page() {
    ComicPage page = new_page(1);
    page.width = 612;
    page.height = 792;
    page.backgroundHex = "#FFF8EC";
    page.backgroundGradientEndHex = "#F2E2C4";
    page.texture = PageTexture::Halftone;
    // Ten balloon shapes in two rows, each with a tail of the next style.
    std::optional<Uuid> previous;
    for (int i = 0; i < 10; ++i) {
        ComicElement b = new_element(ElementKind::Balloon, 0, 0);
        b.frame = {{20.0 + (i % 5) * 118.0, 20.0 + (i / 5) * 120.0}, {104, 64}};
        b.text = "Shape " + std::to_string(i);
        b.strokeWidth = 2;
        b.artwork = default_artwork();
        b.artwork->shape = BalloonShape(i);
        b.artwork->shadow = i % 2 == 1;
        if (i == 3) b.artwork->gradientEndHex = "#9FD8FF";
        ComicBalloonTail tail = new_balloon_tail();
        tail.style = TailStyle(i % 4);
        tail.bend = i % 3 == 0 ? 0.4 : 0;
        b.balloonTails = std::vector<ComicBalloonTail>{tail};
        if (i == 6 || i == 7) {
            if (previous)
                for (ComicElement& e : page.elements)
                    if (e.id == *previous) e.artwork->nextBalloonId = b.id;
        }
        previous = b.id;
        page.elements.push_back(std::move(b));
    }
    // Eleven stroke styles on panels, the four patterns among them.
    for (int i = 0; i < 11; ++i) {
        ComicElement p = new_element(ElementKind::Panel, 0, 0);
        p.frame = {{20.0 + (i % 4) * 146.0, 280.0 + (i / 4) * 120.0}, {128, 100}};
        p.fillHex = i % 2 ? "#DDEBFF" : "#FFE9A8";
        p.strokeHex = "#1F2328";
        p.strokeWidth = 3;
        p.strokeStyle = StrokeStyle(i);
        p.cornerRadius = i % 3 == 0 ? 14 : 0;
        p.fillPattern = FillPattern(i % 5);
        if (i == 9) p.rotationDegrees = 6;
        if (i == 10) {
            p.artwork = default_artwork();
            p.artwork->shadow = true;
            p.artwork->gradientEndHex = "#FF7A59";
            p.freeformPoints = std::vector<CanvasPoint>{{0.1, 0}, {1, 0.15}, {0.85, 1}, {0, 0.8}};
        }
        page.elements.push_back(std::move(p));
    }
    // Captions: box without artwork, rounded, slant and cut.
    const BalloonShape caption_shapes[] = {BalloonShape::Box, BalloonShape::Rounded, BalloonShape::Slant,
                                           BalloonShape::Cut};
    for (int i = 0; i < 4; ++i) {
        ComicElement c = new_element(ElementKind::Caption, 0, 0);
        c.frame = {{20.0 + i * 146.0, 660.0}, {130, 48}};
        c.text = i == 0 ? "Meanwhile..." : "Later that night, far away";
        c.fillHex = i % 2 ? "#155BD0" : "#FFFFFF";
        c.strokeWidth = 2;
        c.cornerRadius = 10;
        if (i == 0) {
            c.artwork.reset();  // text colour from the fill's luma
        } else {
            c.artwork = default_artwork();
            c.artwork->shape = caption_shapes[i];
            c.artwork->textHex = i % 2 ? "#FFFFFF" : "#1F2328";
            c.artwork->shadow = true;
        }
        page.elements.push_back(std::move(c));
    }
    ComicElement sfx = new_element(ElementKind::Lettering, 0, 0);
    sfx.frame = {{330, 716}, {260, 64}};
    sfx.text = "KA-BOOM!";
    page.elements.push_back(std::move(sfx));
    return page;
}

}  // namespace

TEST(Gallery, EveryKindAndStyle) {
    render_and_write(showcase_page(), "showcase", kSampleDpi);
}
