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
