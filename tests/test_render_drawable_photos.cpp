/*
 * Exercises the cache of decoded photos that drawing shares, through direct lookups and through
 * render_element. An element's bytes, photo settings and, for SVG, box size decide which entry it
 * gets; returned pointers are compared to prove sharing, and the use counters show growth and
 * release. The cache outlives a single test, so each test clears it first. Elements must stay
 * alive while their entries are counted, because entries go away with the bytes.
 */
#include <gtest/gtest.h>

#include <thread>

#include "photo_fixtures.h"
#include "render/drawable_photos.h"
#include "render_test_util.h"

using namespace vantrelo;
using namespace vantrelo::render_detail;

namespace {

SharedBytes png_bytes(std::uint32_t w, std::uint32_t h) {
    const std::vector<std::uint8_t> rgb = fixtures::synthetic_photo(w, h, 3);
    fixtures::PngLayout layout = fixtures::png_layout(w, h, PNG_COLOR_TYPE_RGB, 8);
    // The layout only borrows this pointer, so rgb has to outlive the encode_png call below.
    layout.rows = rgb.data();
    return SharedBytes(fixtures::encode_png(layout));
}

SharedBytes svg_bytes() {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' "
        "fill='#FF0000'/></svg>";
    return SharedBytes(std::vector<std::uint8_t>(svg.begin(), svg.end()));
}

ComicElement photo_panel(SharedBytes bytes) {
    ComicElement e;
    e.kind = ElementKind::Panel;
    e.frame = {{0, 0}, {40, 30}};
    e.fillHex = "#FFFFFF";
    e.strokeWidth = 0;
    e.imageBytes = std::move(bytes);
    return e;
}

}  // namespace

TEST(DrawablePhotos, KeptWhileTheBytesLive) {
    clear_drawable_photos();
    {
        // The inner scope matters: e and copy hold the shared bytes, and both must be destroyed
        // before the counters are expected to read zero.
        ComicElement e = photo_panel(png_bytes(40, 30));
        const auto a = drawable_element_photo(e, 64, 64, true);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->width, 40u);
        // Raster photos do not depend on the box: one entry for every size.
        EXPECT_EQ(drawable_element_photo(e, 300, 200, true), a);
        EXPECT_EQ(drawable_photos_use().entries, 1u);
        // Other settings are another entry, and the pixels differ.
        e.imageFlipHorizontal = true;
        const auto flipped = drawable_element_photo(e, 64, 64, true);
        ASSERT_TRUE(flipped);
        EXPECT_NE(flipped->pixels, a->pixels);
        // Changing the last argument makes a new entry, and the repeated call must find it again.
        // The total becomes three: unflipped with true, flipped with true, flipped with false.
        EXPECT_EQ(drawable_element_photo(e, 64, 64, false), drawable_element_photo(e, 64, 64, false));
        EXPECT_EQ(drawable_photos_use().entries, 3u);
        // A copy of the element shares the bytes and so the entry.
        ComicElement copy = e;
        EXPECT_EQ(drawable_element_photo(copy, 64, 64, true), flipped);
    }
    // The document is gone: so are its photos.
    EXPECT_EQ(drawable_photos_use().entries, 0u);
    EXPECT_EQ(drawable_photos_use().bytes, 0u);
}

TEST(DrawablePhotos, SvgPerBoxAndEqualBytesInANewBuffer) {
    clear_drawable_photos();
    ComicElement e = photo_panel(svg_bytes());
    const auto small = drawable_element_photo(e, 64, 64, true);
    const auto large = drawable_element_photo(e, 128, 128, true);
    ASSERT_TRUE(small && large);
    // The picture declares itself 10 wide but is rasterised at the box size, so 64 and 128 need
    // separate entries.
    EXPECT_EQ(small->width, 64u);
    EXPECT_EQ(large->width, 128u);
    // Bytes that do not decode are remembered as such.
    ComicElement junk = photo_panel(SharedBytes(std::vector<std::uint8_t>{9, 9, 9}));
    EXPECT_FALSE(drawable_element_photo(junk, 64, 64, true));
    EXPECT_FALSE(drawable_element_photo(junk, 64, 64, true));
    // Many settings of one photo (a slider being dragged) keep a bounded number of entries.
    ComicElement tiny = photo_panel(png_bytes(4, 4));
    // Exposure runs from 0.00 to 1.99 in steps of 0.01, so 200 different settings ask for entries
    // while at most 64 may remain.
    for (int i = 0; i < 200; ++i) {
        tiny.imageExposure = i / 100.0;
        ASSERT_TRUE(drawable_element_photo(tiny, 64, 64, true));
    }
    EXPECT_LE(drawable_photos_use().entries, 64u);
    // A new buffer is looked up afresh, whatever address it gets.
    for (int i = 0; i < 4; ++i) {
        // other dies at the end of each pass, so the next buffer may land on the same address.
        // Widths 8 to 11 differ per pass, which would expose a stale photo found by address alone.
        ComicElement other = photo_panel(png_bytes(8 + i, 6));
        const auto p = drawable_element_photo(other, 64, 64, true);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, 8u + i);
    }
}

TEST(DrawablePhotos, ThreadsShareOneEntry) {
    clear_drawable_photos();
    const ComicElement e = photo_panel(png_bytes(120, 90));
    const RenderFonts fonts = load_render_fonts();
    Pixmap reference = test::blank(40, 30);
    render_element(reference, e, Affine::identity(), 1.0f, fonts);
    // The reference render filled the cache; emptying it makes the threads start cold and compete
    // to create the entry.
    clear_drawable_photos();
    std::vector<std::thread> threads;
    // Sized before the threads start, so the vector never reallocates and each thread writes only
    // to its own slot.
    std::vector<std::vector<std::uint8_t>> results(4);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it; the other captures are
        // references to locals that outlive the joins.
        threads.emplace_back([&, t] {
            const RenderFonts own = load_render_fonts();
            for (int i = 0; i < 5; ++i) {
                Pixmap p = test::blank(40, 30);
                render_element(p, e, Affine::identity(), 1.0f, own);
                results[t] = unpremultiply_to_rgba(p);
            }
        });
    }
    // Joining comes first: results may be read only once the writers have finished.
    for (std::thread& t : threads) t.join();
    for (const auto& r : results) EXPECT_EQ(r, unpremultiply_to_rgba(reference));
    // Twenty renders on four threads must end with a single entry; e is still alive here, so that
    // entry has not been released.
    EXPECT_EQ(drawable_photos_use().entries, 1u);
}
