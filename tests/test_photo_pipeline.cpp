/*
 * Runs process_element_photo on small images made in memory and compares exact bytes, either with
 * worked tables or with a second computation written in the test. Together the cases fix the order
 * of the steps: flips follow the quarter turns, the instant alpha key is taken from the turned
 * image, and the filter sees the toned colour. The helpers build inputs and read single RGBA
 * pixels back. The last test changes the parallel thread limit and puts it back before it checks
 * anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "photo_fixtures.h"
#include "thread_pool.h"
#include "vantrelo/photo.h"

using namespace vantrelo;

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// A 4 x 2 image whose pixel id (y * 4 + x) can be read back from every
// layout: the first channel is 20 * id.
DecodedImage numbered(PixelLayout layout) {
    DecodedImage img{.width = 4, .height = 2, .layout = layout, .pixels = {}};
    // Ids run from 0 to 7, so the first channel peaks at 140 and stays distinct for each pixel.
    for (std::uint8_t id = 0; id < 8; ++id) {
        const std::uint8_t v = std::uint8_t(20 * id);
        switch (layout) {
            case PixelLayout::Gray8:
                img.pixels.push_back(v);
                break;
            case PixelLayout::GrayAlpha8:
                // Alpha varies with the id as well, so a move that carried colour but left alpha
                // behind would show.
                img.pixels.insert(img.pixels.end(), {v, std::uint8_t(200 + id)});
                break;
            case PixelLayout::Rgb8:
                img.pixels.insert(img.pixels.end(), {v, id, std::uint8_t(255 - id)});
                break;
            case PixelLayout::Rgba8:
                img.pixels.insert(img.pixels.end(), {v, id, std::uint8_t(255 - id), std::uint8_t(200 + id)});
                break;
        }
    }
    return img;
}

// Pixels are listed row after row, and the caller must give w * h of them; the count is not
// checked here.
RgbaImage rgba(std::uint32_t w, std::uint32_t h, std::initializer_list<std::array<std::uint8_t, 4>> px) {
    RgbaImage img{w, h, {}};
    for (const auto& p : px) img.pixels.insert(img.pixels.end(), p.begin(), p.end());
    return img;
}

// Copies the pixels, so the source image can still be compared with the output afterwards.
DecodedImage decoded(const RgbaImage& img) {
    return DecodedImage{
        .width = img.width, .height = img.height, .layout = PixelLayout::Rgba8, .pixels = img.pixels};
}

std::array<std::uint8_t, 4> px(const RgbaImage& img, std::uint32_t x, std::uint32_t y) {
    // Four bytes per pixel, rows stored without padding: in an image 4 wide, pixel (1, 1) starts
    // at byte 20. The cast comes before the multiplication so that the product has the width of
    // size_t. There is no bounds check, so callers confirm the image size first or rely on a known
    // one.
    const std::uint8_t* p = img.pixels.data() + (std::size_t(y) * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(PhotoPipeline, TurnsAndFlipsMovePixelsInEveryLayout) {
    // Turns count modulo four in both directions: 5 acts as 1, and -1 as 3. Odd turns swap the
    // sides, so 4 x 2 becomes 2 x 4.
    struct Case {
        std::int32_t turns;
        bool flip_h, flip_v;
        std::uint32_t w, h;
        std::vector<int> ids;  // source pixel of each output pixel, row after row
    } cases[] = {
        {0, false, false, 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {1, false, false, 2, 4, {4, 0, 5, 1, 6, 2, 7, 3}},  // top-left from the bottom-left
        {5, false, false, 2, 4, {4, 0, 5, 1, 6, 2, 7, 3}},
        {2, false, false, 4, 2, {7, 6, 5, 4, 3, 2, 1, 0}},
        {-2, false, false, 4, 2, {7, 6, 5, 4, 3, 2, 1, 0}},
        {3, false, false, 2, 4, {3, 7, 2, 6, 1, 5, 0, 4}},  // top-left from the top-right
        {-1, false, false, 2, 4, {3, 7, 2, 6, 1, 5, 0, 4}},
        {0, true, false, 4, 2, {3, 2, 1, 0, 7, 6, 5, 4}},
        {0, false, true, 4, 2, {4, 5, 6, 7, 0, 1, 2, 3}},
        {0, true, true, 4, 2, {7, 6, 5, 4, 3, 2, 1, 0}},
        // Flips apply after the turn, to the turned image.
        {1, true, false, 2, 4, {0, 4, 1, 5, 2, 6, 3, 7}},
        {1, false, true, 2, 4, {7, 3, 6, 2, 5, 1, 4, 0}},
        {1, true, true, 2, 4, {3, 7, 2, 6, 1, 5, 0, 4}},
    };
    for (PixelLayout layout :
         {PixelLayout::Gray8, PixelLayout::GrayAlpha8, PixelLayout::Rgb8, PixelLayout::Rgba8}) {
        const DecodedImage src = numbered(layout);
        // The unadjusted conversion serves as the reference, so the table needs to know nothing
        // about how grey or missing alpha is expanded to RGBA.
        const RgbaImage plain = to_rgba_image(src);
        for (const auto& c : cases) {
            PhotoAdjustments adj;
            adj.quarter_turns = c.turns, adj.flip_horizontal = c.flip_h, adj.flip_vertical = c.flip_v;
            const RgbaImage out = process_element_photo(src, adj);
            const std::string what = "layout " + std::to_string(int(layout)) + " turns " +
                                     std::to_string(c.turns) + " h " + std::to_string(c.flip_h) + " v " +
                                     std::to_string(c.flip_v);
            // The size must be right before px is called, or the pixel reads below could run past
            // the buffer.
            ASSERT_EQ(out.width, c.w) << what;
            ASSERT_EQ(out.height, c.h) << what;
            // i walks the output in its own width and id is looked up in the source's width of 4.
            // For one turn, i = 2 is output (0, 1), and id 5 there stands for source (1, 1).
            for (std::uint32_t i = 0; i < 8; ++i) {
                const std::uint32_t id = std::uint32_t(c.ids[i]);
                EXPECT_EQ(px(out, i % c.w, i / c.w), px(plain, id % 4, id / 4)) << what << " pixel " << i;
            }
        }
    }
}

// A one-pixel-wide image turned and flipped reads its pixels in stored order,
// yet its sides still swap.
TEST(PhotoPipeline, TurnedColumnBecomesARow) {
    const RgbaImage column = rgba(1, 2, {{10, 20, 30, 255}, {40, 50, 60, 255}});
    struct Case {
        std::int32_t turns;
        bool flip_h, flip_v;
    };
    for (const Case c : {Case{1, true, false}, Case{3, false, true}, Case{1, false, false}}) {
        PhotoAdjustments adj;
        adj.quarter_turns = c.turns, adj.flip_horizontal = c.flip_h, adj.flip_vertical = c.flip_v;
        const RgbaImage out = process_element_photo(decoded(column), adj);
        // The byte count alone can't tell 1 x 2 from 2 x 1, so a shortcut that skips the move but
        // forgets to swap the sides is caught by the width and height.
        EXPECT_EQ(out.width, 2u) << c.turns << c.flip_h << c.flip_v;
        EXPECT_EQ(out.height, 1u) << c.turns << c.flip_h << c.flip_v;
        EXPECT_EQ(out.pixels.size(), 8u);
    }
}

TEST(PhotoPipeline, TurnsOfALargerImageMatchTheDirectMapping) {
    // Big enough to span several tiles and threads, with ragged edges.
    const std::uint32_t w = 301, h = 157;
    const auto pixels = fixtures::synthetic_photo(w, h, 3);
    const DecodedImage src{.width = w, .height = h, .layout = PixelLayout::Rgb8, .pixels = pixels};
    for (std::int32_t n = 1; n < 4; ++n) {
        PhotoAdjustments adj;
        adj.quarter_turns = n;
        adj.flip_vertical = n == 2;
        const RgbaImage out = process_element_photo(src, adj);
        ASSERT_EQ(out.width, n % 2 ? h : w);
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                // Here the loop goes over source pixels and computes where each must land, the
                // opposite direction to the id table above. For one turn the source's bottom-left
                // (0, 156) lands at X = 157 - 1 - 156 = 0, Y = 0.
                std::uint32_t X = x, Y = y;
                if (n == 1) X = h - 1 - y, Y = x;
                if (n == 2) X = w - 1 - x, Y = y;  // a half turn then a vertical flip
                if (n == 3) X = y, Y = w - 1 - x;
                const std::uint8_t* s = pixels.data() + (std::size_t(y) * w + x) * 3;
                // RGB input has no alpha, so the output must be opaque. ASSERT stops at the first
                // mismatch instead of reporting up to 47257 pixels.
                ASSERT_EQ(px(out, X, Y), (std::array<std::uint8_t, 4>{s[0], s[1], s[2], 255}))
                    << n << " at " << x << "," << y;
            }
        }
    }
}

TEST(PhotoPipeline, InstantAlphaAroundItsTolerance) {
    // Grey steps away from a grey key: a step of s per channel lies at distance s / 255.
    const auto row = [](std::uint8_t key_alpha, std::uint8_t alpha) {
        return rgba(6, 1,
                    {{100, 100, 100, key_alpha},
                     {177, 177, 177, alpha},  // 0.302: kept
                     {125, 125, 125, alpha},  // 0.098: cut
                     {156, 156, 156, alpha},  // 0.2196: in the fading band
                     {103, 103, 103, alpha},  // 0.0118: just past the smallest tolerance
                     {0, 255, 0, alpha}});
    };
    // The alpha factor is (distance - tolerance) / 0.08, held between 0 and 1. At tolerance 0.18
    // the 156 grey gives (0.2196 - 0.18) / 0.08 = 0.495, so alpha 255 becomes 126 and alpha 200
    // becomes 99. The 103 grey at tolerance 0.01 gives 0.022, hence 6. With a key alpha below 20
    // the whole step is skipped, so even the key pixel keeps its alpha.
    struct Case {
        std::uint8_t key_alpha, alpha;
        float tolerance;
        bool enabled;
        std::vector<std::uint8_t> want;  // alpha of each pixel
    } cases[] = {
        {255, 255, 0.18f, true, {0, 255, 0, 126, 0, 255}},
        {255, 200, 0.18f, true, {0, 200, 0, 99, 0, 200}},
        {20, 255, 0.18f, true, {0, 255, 0, 126, 0, 255}},  // alpha 20 is enough for a key
        {19, 255, 0.18f, true, {19, 255, 255, 255, 255, 255}},
        {255, 255, 0.18f, false, {255, 255, 255, 255, 255, 255}},
        {255, 255, 0.0f, true, {0, 255, 255, 255, 6, 255}},  // raised to 0.01
        {255, 255, 0.01f, true, {0, 255, 255, 255, 6, 255}},
        {255, 255, 2.0f, true, {0, 0, 0, 0, 0, 0}},  // lowered to 0.85; the green lies at 0.475
    };
    for (const auto& c : cases) {
        PhotoAdjustments adj;
        adj.instant_alpha = c.enabled;
        adj.instant_alpha_tolerance = c.tolerance;
        const RgbaImage in = row(c.key_alpha, c.alpha);
        const RgbaImage out = process_element_photo(decoded(in), adj);
        for (std::uint32_t x = 0; x < 6; ++x) {
            const auto p = px(out, x, 0), q = px(in, x, 0);
            EXPECT_EQ(p[3], c.want[x])
                << "tolerance " << c.tolerance << " key alpha " << int(c.key_alpha) << " x " << x;
            EXPECT_EQ((Rgb{p[0], p[1], p[2]}), (Rgb{q[0], q[1], q[2]})) << "colour is kept";
        }
    }
    // The key is the top-left pixel after the turns: here the source's bottom-left.
    PhotoAdjustments turned;
    turned.instant_alpha = true;
    turned.quarter_turns = 1;
    // After one turn the red pixel comes first and becomes the key. The other pixel lies at
    // distance 110 / 255 = 0.431 and stays opaque; had the key been taken before the turn, the
    // results would be the other way round.
    const RgbaImage out =
        process_element_photo(decoded(rgba(1, 2, {{10, 10, 10, 255}, {200, 0, 0, 255}})), turned);
    EXPECT_EQ(px(out, 0, 0), (std::array<std::uint8_t, 4>{200, 0, 0, 0}));
    EXPECT_EQ(px(out, 1, 0), (std::array<std::uint8_t, 4>{10, 10, 10, 255}));
}

TEST(PhotoPipeline, InstantAlphaFollowsTheFormulaForEveryColour) {
    // Colours scattered around the key, many of them in and near the fading band.
    const auto reference = [](const std::uint8_t* key, const std::uint8_t* p, float tolerance) {
        // The comparison below is exact, so this stays in float throughout; working in double
        // could round a borderline alpha differently.
        float sum = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float d = float(p[c]) / 255.0f - float(key[c]) / 255.0f;
            sum += d * d;
        }
        // Dividing by the root of three scales the distance so that black to white is 1.
        const float d = std::sqrt(sum) / std::sqrt(3.0f);
        const float t = std::fmax(0.01f, std::fmin(tolerance, 0.85f));
        // Zero up to the tolerance, rising to one at tolerance + 0.08.
        const float keep = std::fmax(0.0f, std::fmin((d - t) / 0.08f, 1.0f));
        return std::uint8_t(std::round(float(p[3]) * keep));
    };
    // A fixed seed makes every run use the same colours, so a failing pixel index can be
    // reproduced.
    std::uint32_t seed = 99;
    // The shift discards the low bits, which repeat after short periods in a generator of this
    // kind with a power-of-two modulus.
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    for (const std::array<std::uint8_t, 3> key :
         {std::array<std::uint8_t, 3>{255, 255, 255}, {12, 200, 90}, {128, 128, 128}}) {
        RgbaImage img{64, 64, {}};
        // The key must be the first pixel, since no turn is applied, and opaque enough to be
        // accepted.
        img.pixels.insert(img.pixels.end(), {key[0], key[1], key[2], 255});
        for (int i = 1; i < 64 * 64; ++i) {
            // The spread is drawn afresh for each pixel, from 1 to 256, which puts many colours
            // close to the key while others reach across the whole range. Offsets run from -reach
            // to +reach.
            const int reach = 1 + int(next() % 256);
            for (int c = 0; c < 3; ++c) {
                img.pixels.push_back(
                    std::uint8_t(std::clamp(int(key[c]) + int(next() % (2 * reach + 1)) - reach, 0, 255)));
            }
            img.pixels.push_back(std::uint8_t(next()));
        }
        // The first and last values lie outside the accepted range and test the clamp at both
        // ends.
        for (float tolerance : {0.0f, 0.05f, 0.18f, 0.3f, 0.5f, 0.85f, 1.0f}) {
            PhotoAdjustments adj;
            adj.instant_alpha = true;
            adj.instant_alpha_tolerance = tolerance;
            const RgbaImage out = process_element_photo(decoded(img), adj);
            for (std::size_t i = 0; i < 64 * 64; ++i) {
                ASSERT_EQ(out.pixels[i * 4 + 3], reference(key.data(), &img.pixels[i * 4], tolerance))
                    << "tolerance " << tolerance << " pixel " << i;
            }
        }
    }
}

TEST(PhotoPipeline, ToneClampsAndGate) {
    // Exposure multiplies by 2^e, contrast scales around 128, and results are cut down to whole
    // numbers: contrast 1.5 takes 100 to 128 - 42 = 86. Saturation scales the difference from the
    // luma, here 123.06, so doubling takes 100 to 76.94, stored as 76. Full warmth changes red by
    // a tenth one way and blue by a tenth the other. In the combined case green goes 141.4, 144.1,
    // 155.8 and is stored as 155; red passes 255 on the way and must not be clamped before the
    // luma is taken.
    struct Case {
        const char* what;
        Rgb in;
        float exposure, contrast, saturation, warmth;
        Rgb want;
    } cases[] = {
        {"exposure 2", {50, 60, 70}, 2, 1, 1, 0, {200, 240, 255}},
        {"exposure 3 acts as 2", {50, 60, 70}, 3, 1, 1, 0, {200, 240, 255}},
        {"exposure -5 acts as -2", {200, 100, 40}, -5, 1, 1, 0, {50, 25, 10}},
        {"contrast 2 acts as 1.5", {200, 100, 40}, 0, 2, 1, 0, {236, 86, 0}},
        {"contrast 0 acts as 0.5", {200, 100, 40}, 0, 0, 1, 0, {164, 114, 84}},
        {"saturation 3 acts as 2", {200, 100, 40}, 0, 1, 3, 0, {255, 76, 0}},
        {"saturation -1 acts as 0", {200, 100, 40}, 0, 1, -1, 0, {123, 123, 123}},
        {"warmth 5 acts as 1", {200, 100, 40}, 0, 1, 1, 5, {220, 100, 36}},
        {"warmth -1", {200, 100, 40}, 0, 1, 1, -1, {180, 100, 44}},
        {"all together", {200, 100, 40}, 0.5f, 1.2f, 0.7f, 0.3f, {255, 155, 82}},
        // Just past the gate the step runs and its float arithmetic shows in the
        // lowest channel; just inside it, nothing runs at all.
        {"warmth 0.0011 runs", {255, 0, 1}, 0, 1, 1, 0.0011f, {255, 0, 0}},
        {"warmth 0.0009 skips", {255, 0, 1}, 0, 1, 1, 0.0009f, {255, 0, 1}},
        {"small exposure and contrast skip", {255, 0, 1}, 0.0005f, 1.0009f, 1, 0, {255, 0, 1}},
        {"exposure 0.0011 runs", {255, 0, 1}, 0.0011f, 1, 1, 0, {255, 0, 1}},
        {"contrast 1.0011 runs", {255, 0, 1}, 0, 1.0011f, 1, 0, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        PhotoAdjustments adj;
        adj.exposure = c.exposure, adj.contrast = c.contrast, adj.saturation = c.saturation,
        adj.warmth = c.warmth;
        const RgbaImage out =
            process_element_photo(decoded(rgba(1, 1, {{c.in[0], c.in[1], c.in[2], 33}})), adj);
        const auto p = px(out, 0, 0);
        EXPECT_EQ((Rgb{p[0], p[1], p[2]}), c.want) << c.what;
        // Tone leaves alpha alone; 33 is neither end of the range, so a reset to 0 or 255 would
        // show.
        EXPECT_EQ(p[3], 33) << c.what;
    }
}

TEST(PhotoPipeline, FilterGateAndOrder) {
    // Noir on the toned colour: the filter comes last.
    const DecodedImage red = decoded(rgba(2, 1, {{255, 0, 0, 255}, {255, 0, 0, 255}}));
    // Intensity is capped at 1 and has to exceed 0.001 to have an effect. At 0.0011 red becomes
    // 255 - 203 * 0.0011 = 254.78, stored as 254. The Sepia row proves the order: were saturation
    // 0 applied after the filter, the three channels would be equal.
    struct Case {
        ImageFilter filter;
        float intensity, saturation;
        Rgb want;
    } cases[] = {
        {ImageFilter::Noir, 1, 1, {52, 52, 52}},
        {ImageFilter::Noir, 1.5f, 1, {52, 52, 52}},
        {ImageFilter::Noir, 0.001f, 1, {255, 0, 0}},
        {ImageFilter::Noir, 0.0011f, 1, {254, 0, 0}},
        {ImageFilter::None, 1, 1, {255, 0, 0}},
        {ImageFilter::Noir, 1, 0, {52, 52, 52}},  // grey 76 first, the same luma
        {ImageFilter::Sepia, 1, 0, {102, 91, 71}},
    };
    for (const auto& c : cases) {
        PhotoAdjustments adj;
        adj.filter = c.filter, adj.filter_intensity = c.intensity, adj.saturation = c.saturation;
        // Reads the second pixel. px returns its bytes by value, so using it on a temporary image
        // is fine.
        const auto p = px(process_element_photo(red, adj), 1, 0);
        EXPECT_EQ((Rgb{p[0], p[1], p[2]}), c.want) << int(c.filter) << " at " << c.intensity;
    }
}

TEST(PhotoPipeline, EmptyAndMalformedImagesPassThrough) {
    // Instant alpha is on so that the search for a key pixel meets an image that has none.
    PhotoAdjustments adj;
    adj.instant_alpha = true, adj.exposure = 1, adj.filter = ImageFilter::Comic;
    EXPECT_EQ(process_element_photo(
                  DecodedImage{.width = 0, .height = 0, .layout = PixelLayout::Rgb8, .pixels = {}}, adj),
              RgbaImage{});
    // With a turn added, the zero-width image is checked just for having no pixels; its reported
    // sides are left open. The last case declares 4 x 4 RGBA, which needs 64 bytes, but supplies
    // 2, and the result is an empty image.
    adj.quarter_turns = 1;
    const RgbaImage turned = process_element_photo(
        DecodedImage{.width = 0, .height = 3, .layout = PixelLayout::Rgb8, .pixels = {}}, adj);
    EXPECT_TRUE(turned.pixels.empty());
    // Pixels that do not fill the declared size are not read.
    EXPECT_EQ(process_element_photo(
                  DecodedImage{.width = 4, .height = 4, .layout = PixelLayout::Rgba8, .pixels = {1, 2}}, adj),
              RgbaImage{});
}

TEST(PhotoPipeline, AdjustmentsFromElementFields) {
    ComicElement e;
    // An element with nothing set must map to the default adjustments, so the two sets of defaults
    // have to be changed together.
    EXPECT_EQ(photo_adjustments_from_element(e), PhotoAdjustments{});
    e.imageFilterIntensity = 0.1, e.instantAlphaTolerance = 0.3, e.imageExposure = -0.7,
    e.imageContrast = 1.3;
    e.imageSaturation = 0.2, e.imageWarmth = 0.9, e.imageRotationQuarterTurns = -1,
    e.imageFilter = ImageFilter::Bloom;
    // The two flips get opposite values so that swapping them would be noticed.
    e.instantAlphaEnabled = true, e.imageFlipHorizontal = true, e.imageFlipVertical = false;
    const PhotoAdjustments a = photo_adjustments_from_element(e);
    // The element values are written as double literals and compared with float ones, which holds
    // exactly once they are narrowed to float.
    EXPECT_EQ(a.filter_intensity, 0.1f);
    EXPECT_EQ(a.instant_alpha_tolerance, 0.3f);
    EXPECT_EQ(a.exposure, -0.7f);
    EXPECT_EQ(a.contrast, 1.3f);
    EXPECT_EQ(a.saturation, 0.2f);
    EXPECT_EQ(a.warmth, 0.9f);
    // The turn count is passed on as it is, not reduced to 3; the pipeline handles the wrapping.
    EXPECT_EQ(a.quarter_turns, -1);
    EXPECT_EQ(a.filter, ImageFilter::Bloom);
    EXPECT_TRUE(a.instant_alpha);
    EXPECT_TRUE(a.flip_horizontal);
    EXPECT_FALSE(a.flip_vertical);
}

TEST(PhotoPipeline, ThreadCountNeverChangesTheBytes) {
    const std::uint32_t w = 800, h = 500;  // several row chunks either way round
    const DecodedImage photo{
        .width = w, .height = h, .layout = PixelLayout::Rgb8, .pixels = fixtures::synthetic_photo(w, h, 3)};
    // The four settings spread turns, flips, instant alpha, tone and three different filters, so a
    // step whose result depends on how rows are divided shows up under its own index.
    std::vector<PhotoAdjustments> settings(4);
    settings[0].quarter_turns = 1, settings[0].instant_alpha = true,
    settings[0].instant_alpha_tolerance = 0.3f;
    settings[1].quarter_turns = 3, settings[1].flip_horizontal = true, settings[1].exposure = 0.4f;
    settings[1].saturation = 1.4f, settings[1].filter = ImageFilter::Comic;
    settings[2].flip_vertical = true, settings[2].warmth = -0.5f,
    settings[2].filter = ImageFilter::Crystallize;
    settings[3].contrast = 0.8f, settings[3].filter = ImageFilter::Halftone,
    settings[3].filter_intensity = 0.6f;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const RgbaImage parallel = process_element_photo(photo, settings[i]);
        const unsigned previous = set_parallel_thread_limit(1);
        const RgbaImage single = process_element_photo(photo, settings[i]);
        // The old limit goes back before the ASSERT, which leaves the test on failure and would
        // otherwise keep later tests on one thread.
        set_parallel_thread_limit(previous);
        // Comparing inside ASSERT_TRUE reports the index of the setting rather than trying to
        // print two images of 1.6 million bytes.
        ASSERT_TRUE(parallel == single) << i;
    }
}
