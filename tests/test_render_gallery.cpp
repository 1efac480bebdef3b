// Renders every layout template's page (and the sample project's pages) into
// build/test-output/gallery/ so that they can be looked at, and checks that
// each is a full, opaque page.
#include <gtest/gtest.h>

#include "render_test_util.h"
#include "vantrelo/core.h"

using namespace vantrelo;

namespace {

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
    std::filesystem::create_directories(test::output_dir() / "gallery");
    test::write_png(*p, "gallery/" + name);
}

}  // namespace

TEST(Gallery, EveryTemplatePage) {
    for (unsigned id = 0; id < 65; ++id) {
        const ComicPage page = build_template_page(LayoutTemplate(id), 1);
        render_and_write(page, "template_" + std::to_string(id), 72);
    }
}

TEST(Gallery, SamplePage) {
    render_and_write(sample_page(), "sample_page", 150);
}
