#include <gtest/gtest.h>

#include <string>

#include "photo/photo_cache.h"
#include "photo_fixtures.h"
#include "vantrelo/photo.h"

using namespace vantrelo;
namespace fx = vantrelo::fixtures;

namespace {

fx::Bytes flat_png(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rows;
    for (int i = 0; i < 6 * 4; ++i) rows.insert(rows.end(), {r, g, b});
    auto layout = fx::png_layout(6, 4, PNG_COLOR_TYPE_RGB, 8);
    layout.rows = rows.data();
    return fx::encode_png(layout);
}

RgbaImage fresh(const SharedBytes& bytes, std::uint32_t bw, std::uint32_t bh, const PhotoAdjustments* adj) {
    auto decoded = decode_image_bytes(bytes.bytes(), bw, bh);
    if (!decoded) return {};
    return adj ? process_element_photo(*decoded, *adj) : to_rgba_image(*decoded);
}

}  // namespace

TEST(PhotoCache, GivesWhatDecodingAfreshGives) {
    detail::clear_photo_cache();
    {
        const SharedBytes photo(fx::encode_jpeg(fx::synthetic_photo(40, 30, 3).data(), 40, 30, 90, false));
        PhotoAdjustments a, b;
        a.filter = ImageFilter::Comic;
        b.filter = ImageFilter::Comic, b.quarter_turns = 1;
        for (int round = 0; round < 2; ++round) {  // the second round is served from the cache
            for (const PhotoAdjustments* adj :
                 std::initializer_list<const PhotoAdjustments*>{&a, &b, nullptr}) {
                const auto got = detail::cached_element_photo(photo, 64, 64, adj);
                ASSERT_TRUE(got) << round;
                EXPECT_EQ(*got, fresh(photo, 64, 64, adj)) << round;
            }
            EXPECT_EQ(*detail::cached_decoded_image(photo, 7, 9), *decode_image_bytes(photo.bytes(), 7, 9));
        }
        EXPECT_GT(detail::photo_cache_bytes(), 0u);

        // SVG bytes are rendered into the box, so the box is part of what is kept.
        const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'/>";
        const SharedBytes art(std::vector<std::uint8_t>(svg.begin(), svg.end()));
        EXPECT_EQ(detail::cached_decoded_image(art, 140, 110)->width, 140u);
        EXPECT_EQ(detail::cached_decoded_image(art, 16, 16)->width, 16u);
        EXPECT_EQ(detail::cached_decoded_image(art, 140, 110)->width, 140u);

        const SharedBytes junk(fx::Bytes(50, 7));
        EXPECT_FALSE(detail::cached_element_photo(junk, 64, 64, &a));
        EXPECT_FALSE(detail::cached_decoded_image(junk, 64, 64));
        EXPECT_FALSE(detail::cached_decoded_image(SharedBytes(), 64, 64));
    }
    // Nothing is held for bytes that no longer exist.
    EXPECT_EQ(detail::photo_cache_bytes(), 0u);
}

TEST(PhotoCache, ANewBufferNeverGetsTheResultOfAGoneOne) {
    // Buffers of one size freed and made again tend to come back at the same
    // address; each must still show its own colour.
    PhotoAdjustments adj;
    adj.flip_horizontal = true;
    for (int i = 0; i < 20; ++i) {
        const std::uint8_t red = std::uint8_t(10 * i);
        // Made apart from its control block, so the buffer's memory is freed
        // with the last owner even while weak references remain.
        const SharedBytes bytes(
            std::shared_ptr<const std::vector<std::uint8_t>>(new std::vector(flat_png(red, 0, 0))));
        const auto got = detail::cached_element_photo(bytes, 64, 64, &adj);
        ASSERT_TRUE(got);
        ASSERT_EQ(got->pixels[0], red) << i;
    }
}
