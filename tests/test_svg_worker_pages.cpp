// A page whose SVG stickers break the worker still renders and exports, with
// those stickers left out. Its own program: every drawing of this process goes
// to the test build of the worker, which misbehaves on request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "hostile_svgs.h"
#include "render_test_util.h"
#include "vantrelo/core.h"

using namespace vantrelo;
using namespace vantrelo::test;
namespace fx = vantrelo::fixtures;

namespace {

ComicElement sticker(double x, const std::string& svg_text) {
    ComicElement e = new_element(ElementKind::Sticker, 0, 0);
    e.frame = {{x, 10}, {80, 80}};
    e.fillHex = "#FFFFFF00";
    e.strokeWidth = 0;
    attach_element_photo(e, std::vector<std::uint8_t>(svg_text.begin(), svg_text.end()));
    return e;
}

std::string square(const char* colour, const char* desc = "") {
    return fx::svg(
        "width=\"10\" height=\"10\"",
        std::string("<desc>") + desc + "</desc><rect width=\"10\" height=\"10\" fill=\"" + colour + "\"/>");
}

}  // namespace

TEST(SvgWorkerPages, StickersThatBreakTheWorkerAreLeftOut) {
    setenv("VANTRELO_SVG_WORKER", VANTRELO_FAULTY_SVG_WORKER, 1);
    ComicPage page;
    page.width = 400;
    page.height = 100;
    page.elements = {sticker(10, square("#FF0000")), sticker(110, square("#0000FF", "fault:crash")),
                     sticker(210, square("#0000FF", "fault:exit")), sticker(310, square("#00FF00"))};
    const RenderFonts fonts = load_render_fonts();
    const auto p = render_page_pixmap(page, 72, fonts);
    ASSERT_TRUE(p) << p.error();
    EXPECT_TRUE(near_pixel(*p, 50, 50, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near_pixel(*p, 150, 50, {255, 255, 255, 255}, 0));  // the page behind
    EXPECT_TRUE(near_pixel(*p, 250, 50, {255, 255, 255, 255}, 0));
    EXPECT_TRUE(near_pixel(*p, 350, 50, {0, 255, 0, 255}, 0));

    ComicProject project;
    project.pages = {page, page};
    const auto out = output_dir() / "svg-worker-pages.pdf";
    const auto summary = export_project(project, ExportOptions{out, 150, true});
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->page_count, 2u);
    EXPECT_GT(std::filesystem::file_size(out), 0u);
}
