/*
 * Pins the photo filters to exact output bytes, using small synthetic images whose results can be
 * worked out by hand. Flat colours isolate the colour arithmetic, a grey step isolates edge
 * strength, and position-coded pixels reveal which source pixel a block sampled. The later tests
 * cover properties shared by the filters: alpha is preserved, empty images pass through, and the
 * thread count does not affect the result. Many expected values depend on fractions being cut off
 * rather than rounded, so a change in rounding will break them.
 */
#include <gtest/gtest.h>

#include <string>

#include "photo_fixtures.h"
#include "thread_pool.h"
#include "vantrelo/filters.h"
#include "vantrelo/photo.h"

using namespace vantrelo;

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Builds a single-colour image. Its neighbours are all equal, so edge strength is zero everywhere,
// and the edge-based filters give one predictable value even on the border.
RgbaImage flat(std::uint32_t w, std::uint32_t h, Rgb c, std::uint8_t alpha = 255) {
    RgbaImage img{w, h, {}};
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i)
        img.pixels.insert(img.pixels.end(), {c[0], c[1], c[2], alpha});
    return img;
}

// Returns the colour without alpha, so callers that care about alpha index the pixels themselves.
// The coordinates must lie inside the image; unlike pixel_luma, nothing here clamps them.
Rgb at(const RgbaImage& img, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = img.pixels.data() + (std::size_t(y) * img.width + x) * 4;
    return {p[0], p[1], p[2]};
}

// Four columns of grey: lo, lo, hi, hi (three rows).
RgbaImage step(std::uint8_t lo, std::uint8_t hi) {
    RgbaImage img{4, 3, {}};
    for (int y = 0; y < 3; ++y) {
        for (std::uint8_t c : {lo, lo, hi, hi}) img.pixels.insert(img.pixels.end(), {c, c, c, 255});
    }
    return img;
}

// Reads only the red channel, which is enough for the grey results it is used on.
std::vector<std::uint8_t> row_of(const RgbaImage& img, std::uint32_t y) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t x = 0; x < img.width; ++x) out.push_back(at(img, x, y)[0]);
    return out;
}

}  // namespace

TEST(PhotoFilter, FlatColoursGiveExactBytes) {
    using F = ImageFilter;
    struct Case {
        F filter;
        Rgb in;
        float k;
        Rgb want;
    } cases[] = {
        {F::Comic, {128, 128, 128}, 1, {127, 127, 127}},
        {F::Comic, {128, 128, 128}, 0.5f, {127, 127, 127}},
        {F::Comic, {100, 150, 200}, 1, {85, 170, 212}},
        {F::Comic, {30, 200, 90}, 0.5f, {36, 206, 87}},
        {F::Noir, {255, 0, 0}, 1, {52, 52, 52}},
        {F::Noir, {128, 128, 128}, 1, {128, 128, 128}},
        {F::Noir, {30, 200, 90}, 0.5f, {85, 170, 115}},
        {F::Process, {128, 128, 128}, 1, {133, 141, 132}},
        {F::Process, {255, 255, 255}, 1, {250, 255, 240}},
        {F::Process, {0, 0, 0}, 0.5f, {8, 4, 12}},
        {F::Posterize, {100, 150, 200}, 1, {127, 127, 191}},
        {F::Posterize, {30, 200, 90}, 1, {0, 191, 63}},
        {F::Posterize, {100, 150, 200}, 0.5f, {113, 138, 195}},
        {F::LineArt, {30, 200, 90}, 1, {252, 252, 252}},
        {F::LineArt, {0, 0, 0}, 0.5f, {126, 126, 126}},
        {F::Sepia, {255, 255, 255}, 1, {255, 255, 238}},
        {F::Sepia, {128, 128, 128}, 1, {172, 153, 119}},
        {F::Sepia, {255, 0, 0}, 0.5f, {177, 44, 34}},
        {F::Chrome, {100, 150, 200}, 1, {73, 158, 244}},
        {F::Chrome, {30, 200, 90}, 1, {0, 246, 58}},
        {F::Instant, {0, 0, 0}, 1, {24, 10, 9}},
        {F::Instant, {128, 128, 128}, 1, {142, 133, 114}},
        {F::Instant, {250, 240, 230}, 0.5f, {252, 240, 213}},
        {F::Tonal, {255, 0, 0}, 1, {68, 68, 68}},
        {F::Tonal, {100, 150, 200}, 0.5f, {121, 146, 171}},
        {F::Bloom, {128, 128, 128}, 1, {138, 138, 137}},
        {F::Bloom, {250, 240, 230}, 1, {255, 255, 255}},
        {F::Bloom, {0, 0, 0}, 0.5f, {5, 5, 4}},
        {F::Gloom, {255, 255, 255}, 1, {206, 206, 206}},
        {F::Gloom, {100, 150, 200}, 1, {76, 112, 148}},
        {F::Gloom, {250, 240, 230}, 0.5f, {225, 216, 208}},
        {F::EdgeWork, {200, 100, 50}, 1, {0, 0, 0}},
        {F::EdgeWork, {250, 240, 230}, 0.5f, {125, 120, 115}},
        {F::Pixellate, {30, 200, 90}, 1, {30, 200, 90}},
        {F::Crystallize, {30, 200, 90}, 0.5f, {30, 200, 90}},
        // The intensity gate and clamp.
        {F::Gloom, {255, 255, 255}, 0.001f, {255, 255, 255}},
        {F::Gloom, {255, 255, 255}, 0.0011f, {254, 254, 254}},
        {F::Gloom, {255, 255, 255}, 1.5f, {206, 206, 206}},
        {F::Gloom, {255, 255, 255}, -1, {255, 255, 255}},
        {F::None, {255, 255, 255}, 1, {255, 255, 255}},
    };
    // The gate rows for Gloom show how intensity is treated. At 0.001 the input comes back
    // unchanged; at 0.0011 the blend from 255 towards 206 lands just under 255 and is cut to 254.
    // An intensity of 1.5 acts like 1, and -1 like 0.
    for (const auto& c : cases) {
        // Alpha 77 differs from the colour values in the table, so a filter that overwrote alpha
        // or mixed it with a colour would show up.
        const RgbaImage in = flat(5, 4, c.in, 77);
        const RgbaImage out = apply_photo_filter(in, c.filter, c.k);
        // An ASSERT ends the whole test at the first failure, so the message has to identify the
        // case by itself.
        const std::string what = "filter " + std::to_string(int(c.filter)) + " k " + std::to_string(c.k);
        ASSERT_EQ(out.width, 5u) << what;
        ASSERT_EQ(out.height, 4u) << what;
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 5; ++x) {
                ASSERT_EQ(at(out, x, y), c.want) << what << " at " << x << "," << y;
                ASSERT_EQ(out.pixels[(y * 5 + x) * 4 + 3], 77) << what;
            }
        }
    }
}

// On the step image the two middle columns see a horizontal difference weighted 1 + 2 + 1, so
// their strength is 4 * (hi - lo): 120 for 0 and 30, and 1020, capped at 255, for 0 and 255. The
// outer columns read 0 because the missing neighbour repeats the border pixel. Rows are identical,
// so there is no vertical part and all three give the same result.
TEST(PhotoFilter, EdgeFiltersReadTheSobelStrength) {
    struct Case {
        ImageFilter filter;
        std::uint8_t lo, hi;
        std::vector<std::uint8_t> want;  // the middle row, one grey per column
    } cases[] = {
        {ImageFilter::EdgeWork, 0, 255, {0, 255, 255, 0}},  {ImageFilter::EdgeWork, 0, 30, {0, 120, 120, 0}},
        {ImageFilter::LineArt, 0, 255, {252, 16, 16, 252}}, {ImageFilter::LineArt, 0, 30, {252, 70, 70, 252}},
        {ImageFilter::Comic, 0, 255, {0, 0, 30, 255}},  // strongest edges: factor 0.12
        {ImageFilter::Comic, 0, 30, {0, 0, 17, 42}},    // S = 120: factor 0.4016
        {ImageFilter::Comic, 100, 160, {85, 10, 20, 170}},
    };
    for (const auto& c : cases) {
        const RgbaImage out = apply_photo_filter(step(c.lo, c.hi), c.filter, 1);
        for (std::uint32_t y = 0; y < 3; ++y)
            EXPECT_EQ(row_of(out, y), c.want) << int(c.filter) << " row " << y;
    }
    const RgbaImage s = step(0, 255);
    // The measure itself is not capped: this is about 1020. The limit of 255 belongs to the
    // filters.
    EXPECT_FLOAT_EQ(sobel_magnitude(s, 1, 1), 4 * pixel_luma(s, 2, 1));
    EXPECT_FLOAT_EQ(sobel_magnitude(s, 0, 0), 0);
    // Coordinates outside the image are clamped to the nearest pixel: x = -5 reads column 0, and
    // (99, 99) reads the last pixel, (3, 2).
    EXPECT_FLOAT_EQ(pixel_luma(s, -5, 1), 0);
    EXPECT_FLOAT_EQ(pixel_luma(s, 99, 99), pixel_luma(s, 3, 2));
    EXPECT_FLOAT_EQ(pixel_luma(flat(1, 1, {255, 0, 0}), 0, 0), 0.299f * 255.0f);
}

TEST(PhotoFilter, EdgeStrengthMatchesThePerPixelMeasureEverywhere) {
    const auto px = fixtures::synthetic_photo(37, 23, 4);
    const RgbaImage img{37, 23, px};
    const RgbaImage out = apply_photo_filter(img, ImageFilter::EdgeWork, 1);
    for (std::uint32_t y = 0; y < 23; ++y) {
        for (std::uint32_t x = 0; x < 37; ++x) {
            // The cap has to come before the conversion below, since converting a float above 255
            // to a byte is undefined in C++.
            const float s = std::min(sobel_magnitude(img, x, y), 255.0f);
            ASSERT_EQ(out.pixels[(y * 37 + x) * 4], std::uint8_t(s)) << x << "," << y;
        }
    }
}

// The cell size is the longer side divided by 140, cut to a whole number and never below 4. So
// 1200 gives 8, 699 gives 4, and 10 would give 0 but is raised to 4.
TEST(PhotoFilter, CellSizeFollowsTheLongerSide) {
    // On grey 128 a cell's lit dot covers the pixels within about half its radius.
    struct Case {
        std::uint32_t w, h, row;
        std::vector<std::uint8_t> period;  // one cell of the given row
    } cases[] = {
        {1200, 8, 3, {28, 246, 246, 246, 246, 246, 246, 28}},  // cells of 8
        {1200, 8, 0, {28, 28, 28, 28, 28, 28, 28, 28}},
        {700, 5, 2, {28, 246, 246, 246, 28}},  // 700 / 140 = 5
        {699, 4, 1, {28, 246, 246, 28}},       // below 700: cells of 4
        {10, 10, 1, {28, 246, 246, 28}},
    };
    for (const auto& c : cases) {
        const RgbaImage out = apply_photo_filter(flat(c.w, c.h, {128, 128, 128}), ImageFilter::DotScreen, 1);
        const auto row = row_of(out, c.row);
        // The pattern repeats from x = 0, and a cell cut off by the right border keeps its phase:
        // 699 is not a multiple of 4, so its last cell shows only three columns.
        for (std::uint32_t x = 0; x < c.w; ++x)
            ASSERT_EQ(row[x], c.period[x % c.period.size()]) << c.w << " x " << x;
    }
    // Halftone scales the colour itself: 1.05 on lit pixels, 0.35 elsewhere.
    const RgbaImage half = apply_photo_filter(flat(8, 8, {128, 128, 128}), ImageFilter::Halftone, 1);
    // The 8 by 8 image has cells of 4, so (1, 1) is inside a dot and (0, 0) is in a corner between
    // dots. 128 * 1.05 = 134.4 and 128 * 0.35 = 44.8, both cut down.
    EXPECT_EQ(at(half, 1, 1), (Rgb{134, 134, 134}));
    EXPECT_EQ(at(half, 0, 0), (Rgb{44, 44, 44}));
}

TEST(PhotoFilter, BlocksSampleNearTheirCentre) {
    // Each pixel's colour names where it is: red x % 256, green y, blue x / 256.
    const auto coded = [](std::uint32_t w, std::uint32_t h) {
        RgbaImage img{w, h, {}};
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                img.pixels.insert(img.pixels.end(),
                                  {std::uint8_t(x % 256), std::uint8_t(y % 256), std::uint8_t(x / 256), 255});
            }
        }
        return img;
    };
    // Blocks are 4 wide here and sample at offset 2, so x = 99 belongs to the block starting at 96
    // and shows column 98. For row 28 the sample would be row 30, which is clamped to 29.
    const RgbaImage small = apply_photo_filter(coded(100, 30), ImageFilter::Pixellate, 1);
    EXPECT_EQ(at(small, 0, 0), (Rgb{2, 2, 0}));
    EXPECT_EQ(at(small, 3, 3), (Rgb{2, 2, 0}));
    EXPECT_EQ(at(small, 4, 0), (Rgb{6, 2, 0}));
    EXPECT_EQ(at(small, 99, 27), (Rgb{98, 26, 0}));
    EXPECT_EQ(at(small, 5, 28), (Rgb{6, 29, 0}));  // the last block row is cut to 2 rows
    EXPECT_EQ(at(small, 99, 29), (Rgb{98, 29, 0}));

    const RgbaImage big = apply_photo_filter(coded(1200, 800), ImageFilter::Crystallize, 1);
    EXPECT_EQ(at(big, 17, 17), (Rgb{9, 9, 0}));  // blocks of 18
    EXPECT_EQ(at(big, 18, 0), (Rgb{27, 9, 0}));
    // Red and blue together recover the column: 4 * 256 + 173 = 1197, which is block start 1188
    // plus 9. The row sample, 801, is clamped to 799.
    EXPECT_EQ(at(big, 1199, 799), (Rgb{1197 % 256, 799 % 256, 4}));  // 792 + 9 runs past the last row

    // Half intensity blends each pixel with its own colour.
    const RgbaImage blended = apply_photo_filter(coded(100, 30), ImageFilter::Pixellate, 0.5f);
    // Pixel (0, 0) averages 0 with the block's 2 to get 1. Pixel (3, 3) averages 3 with 2, and 2.5
    // is cut to 2.
    EXPECT_EQ(at(blended, 0, 0), (Rgb{1, 1, 0}));
    EXPECT_EQ(at(blended, 3, 3), (Rgb{2, 2, 0}));
}

// Distance is measured from (4, 3) and divided by the half-diagonal, which is exactly 5 for an 8
// by 6 image. The corner is therefore at r = 1 (200 * 0.2525 = 50.5, cut to 50), (0, 3) is at 4 /
// 5, and (5, 3) at 0.2 is still undarkened.
TEST(PhotoFilter, VignetteDarkensTowardsTheCorners) {
    const RgbaImage out = apply_photo_filter(flat(8, 6, {200, 200, 200}), ImageFilter::Vignette, 1);
    EXPECT_EQ(at(out, 4, 3), (Rgb{200, 200, 200}));
    EXPECT_EQ(at(out, 0, 0), (Rgb{50, 50, 50}));  // 0.2525 at the full half-diagonal
    EXPECT_EQ(at(out, 0, 3), (Rgb{96, 96, 96}));  // r = 0.8
    EXPECT_EQ(at(out, 5, 3), (Rgb{200, 200, 200}));
}

TEST(PhotoFilter, AlphaIsNeverTouchedAndEmptyImagesPass) {
    RgbaImage img = flat(3, 3, {90, 60, 30}, 0);
    // Index 4 is the centre of the 3 by 3 image, and the + 3 selects its alpha. One differing
    // value exposes a filter that copies alpha from a neighbour.
    img.pixels[4 * 4 + 3] = 200;
    // Filters are reached by number, so one added with a value above 17 is not covered until this
    // bound, and the one in the thread test, is raised.
    for (int f = 1; f <= 17; ++f) {
        const RgbaImage out = apply_photo_filter(img, ImageFilter(f), 1);
        for (std::size_t i = 0; i < 9; ++i) ASSERT_EQ(out.pixels[i * 4 + 3], img.pixels[i * 4 + 3]) << f;
        // A zero width with a non-zero height must come back with both dimensions unchanged and no
        // pixels.
        const RgbaImage none = apply_photo_filter(RgbaImage{0, 7, {}}, ImageFilter(f), 1);
        EXPECT_EQ(none, (RgbaImage{0, 7, {}}));
    }
    // A fully transparent pixel still has its colour filtered.
    EXPECT_EQ(at(apply_photo_filter(img, ImageFilter::Sepia, 1), 0, 0), (Rgb{87, 77, 60}));
}

TEST(PhotoFilter, ThreadCountNeverChangesTheBytes) {
    // Large enough for several row chunks and for cells of 5 and blocks of 11.
    const auto px = fixtures::synthetic_photo(710, 480, 4);
    const RgbaImage img{710, 480, px};
    for (int f = 1; f <= 17; ++f) {
        // This run uses whatever thread limit is in force. An intensity of 0.8 brings the blend
        // with the original colour into the comparison too.
        const RgbaImage parallel = apply_photo_filter(img, ImageFilter(f), 0.8f);
        const unsigned previous = set_parallel_thread_limit(1);
        const RgbaImage single = apply_photo_filter(img, ImageFilter(f), 0.8f);
        // The limit is restored before the ASSERT, which leaves the function on failure and would
        // otherwise keep later tests in this process on one thread.
        set_parallel_thread_limit(previous);
        ASSERT_TRUE(parallel == single) << f;
    }
}
