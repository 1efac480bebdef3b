// process_element_photo: turns and mirroring (done together with the
// conversion to RGBA in one pass), instant alpha and tone (one pass in place),
// then the filter.
#include <algorithm>
#include <array>
#include <cmath>

#include "photo/pixel_ops.h"
#include "thread_pool.h"
#include "vantrelo/numeric.h"
#include "vantrelo/photo.h"

namespace vantrelo {
namespace {

// A clamp that reads a missing (NaN) setting as its neutral value.
float clamp_setting(float v, float lo, float hi, float neutral) {
    return std::isnan(v) ? neutral : std::clamp(v, lo, hi);
}

// Output pixel (X, Y) reads source pixel index start + X * step_x + Y * step_y.
struct Orientation {
    std::uint32_t width = 0, height = 0;  // of the output
    std::int64_t start = 0, step_x = 0, step_y = 0;
};

// The picture is turned first and mirrored afterwards, so going back from output to source the
// flips are undone before the turn. For a 3 by 2 source and one turn, the output is 2 by 3 with
// start = 3, step_x = -3 and step_y = 1: its first row reads pixels 3 and 0, the left column from
// the bottom up, which is a clockwise turn.
Orientation orientation_of(std::uint32_t w, std::uint32_t h, const PhotoAdjustments& adj) {
    // Takes the turns modulo 4, negative counts included: 5 becomes 1 and -1 becomes 3.
    const unsigned n = unsigned(adj.quarter_turns) & 3u;
    Orientation o;
    o.width = n % 2 ? h : w;
    o.height = n % 2 ? w : h;
    const std::int64_t W = o.width, H = o.height, sw = w, sh = h;
    // Source coordinates of output (X, Y), affine in X and Y.
    const auto source_index = [&](std::int64_t X, std::int64_t Y) {
        const std::int64_t x = adj.flip_horizontal ? W - 1 - X : X;
        const std::int64_t y = adj.flip_vertical ? H - 1 - Y : Y;
        std::int64_t sx = x, sy = y;
        switch (n) {
            case 1:
                sx = y, sy = sh - 1 - x;
                break;
            case 2:
                sx = sw - 1 - x, sy = sh - 1 - y;
                break;
            case 3:
                sx = sw - 1 - y, sy = x;
                break;
            default:
                break;
        }
        return sy * sw + sx;
    };
    // Three samples fix an affine mapping. On a side of one pixel the sample at 1 lies outside the
    // image, but it serves only to form a step and no pixel is read there.
    o.start = source_index(0, 0);
    o.step_x = source_index(1, 0) - o.start;
    o.step_y = source_index(0, 1) - o.start;
    return o;
}

// The layout is chosen at compile time, which keeps the choice out of the pixel loop. Layouts
// without alpha come out opaque.
template <PixelLayout Layout>
inline void store_rgba(const std::uint8_t* s, std::uint8_t* d) {
    if constexpr (Layout == PixelLayout::Gray8) {
        d[0] = d[1] = d[2] = s[0], d[3] = 255;
    } else if constexpr (Layout == PixelLayout::GrayAlpha8) {
        d[0] = d[1] = d[2] = s[0], d[3] = s[1];
    } else if constexpr (Layout == PixelLayout::Rgb8) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
    } else {
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
    }
}

// Converts and reorients in tiles, so that quarter turns, which walk the
// source by columns, stay within cache.
template <PixelLayout Layout>
void orient_into(const DecodedImage& image, const Orientation& o, std::uint8_t* out) {
    constexpr std::uint32_t kTile = 64;
    constexpr std::int64_t C = channels_of(Layout);
    const std::uint8_t* src = image.pixels.data();
    const std::uint32_t tile_rows = (o.height + kTile - 1) / kTile;
    // Counted in rows of tiles: beyond a width of 512 one such row exceeds 32768 pixels, and the
    // max keeps the grain at 1.
    const std::size_t grain = std::max<std::size_t>(1, 32768 / (std::size_t(o.width) * kTile));
    parallel_for(tile_rows, grain, [&](std::size_t t0, std::size_t t1) {
        for (std::size_t t = t0; t < t1; ++t) {
            const std::uint32_t y0 = std::uint32_t(t) * kTile;
            const std::uint32_t y1 = std::min(o.height, y0 + kTile);
            for (std::uint32_t x0 = 0; x0 < o.width; x0 += kTile) {
                const std::uint32_t x1 = std::min(o.width, x0 + kTile);
                for (std::uint32_t y = y0; y < y1; ++y) {
                    // Worked out afresh for each row of a tile, and signed because turns and flips
                    // walk backwards. It counts pixels; the factor C turns it into bytes.
                    std::int64_t i = o.start + std::int64_t(x0) * o.step_x + std::int64_t(y) * o.step_y;
                    std::uint8_t* d = out + (std::size_t(y) * o.width + x0) * 4;
                    for (std::uint32_t x = x0; x < x1; ++x, i += o.step_x, d += 4) {
                        store_rgba<Layout>(src + i * C, d);
                    }
                }
            }
        }
    });
}

RgbaImage oriented_rgba(const DecodedImage& image, const PhotoAdjustments& adj) {
    const Orientation o = orientation_of(image.width, image.height, adj);
    // The identity walk needs no reorientation; a one-pixel-wide image turned
    // and flipped walks the same way but swaps its sides.
    if (o.start == 0 && o.step_x == 1 && o.step_y == std::int64_t(image.width) && o.width == image.width)
        return to_rgba_image(image);
    RgbaImage out;
    out.width = o.width;
    out.height = o.height;
    out.pixels.resize(std::size_t(o.width) * o.height * 4);
    switch (image.layout) {
        case PixelLayout::Gray8:
            orient_into<PixelLayout::Gray8>(image, o, out.pixels.data());
            break;
        case PixelLayout::GrayAlpha8:
            orient_into<PixelLayout::GrayAlpha8>(image, o, out.pixels.data());
            break;
        case PixelLayout::Rgb8:
            orient_into<PixelLayout::Rgb8>(image, o, out.pixels.data());
            break;
        case PixelLayout::Rgba8:
            orient_into<PixelLayout::Rgba8>(image, o, out.pixels.data());
            break;
    }
    return out;
}

struct InstantAlpha {
    std::array<std::array<float, 256>, 3> square;  // squared distance per channel value
    float tolerance;
    // Sums of squares clearly beyond the fading band (alpha kept) or clearly
    // inside the tolerance (alpha 0). The margins dwarf float rounding, so
    // these pixels get exactly what the full formula gives, without the root.
    float keep_above, cut_below;
};

struct Tone {
    std::array<float, 256> lifted;  // (c * E - 128) * C + 128
    float saturation, warm_red, warm_blue;
};

// A null pointer skips that step. Within a pixel the cut must come before the tone, because the
// key colour was taken from untoned pixels and toning overwrites the channels.
void cut_and_tone(RgbaImage& image, const InstantAlpha* cut, const Tone* tone) {
    const float root3 = std::sqrt(3.0f);
    const std::uint32_t w = image.width;
    detail::parallel_rows(w, image.height, [&](std::uint32_t y0, std::uint32_t y1) {
        std::uint8_t* p = image.pixels.data() + std::size_t(y0) * w * 4;
        std::uint8_t* end = image.pixels.data() + std::size_t(y1) * w * 4;
        for (; p != end; p += 4) {
            if (cut) {
                const float sum = cut->square[0][p[0]] + cut->square[1][p[1]] + cut->square[2][p[2]];
                if (sum < cut->cut_below) {
                    p[3] = 0;
                } else if (!(sum > cut->keep_above)) {
                    // Root mean square of the three channel differences, from 0 to 1. With a
                    // tolerance of 0.18, a distance of 0.20 gives keep = 0.02 / 0.08 = 0.25, so
                    // alpha 255 becomes 64. As keep never passes 1, alpha is never raised.
                    const float d = std::sqrt(sum) / root3;
                    const float keep = std::clamp((d - cut->tolerance) / 0.08f, 0.0f, 1.0f);
                    p[3] = std::uint8_t(round_half_away(float(p[3]) * keep));
                }
            }
            if (tone) {
                // Lifted values may lie outside 0 to 255 and stay so until sat_u8, so luma and
                // saturation work on unclipped colour. A saturation of 0 leaves only the luma, and
                // above 1 the channels move away from it.
                const float r1 = tone->lifted[p[0]], g1 = tone->lifted[p[1]], b1 = tone->lifted[p[2]];
                const float l1 = 0.299f * r1 + 0.587f * g1 + 0.114f * b1;
                const float q = tone->saturation;
                p[0] = sat_u8(((r1 - l1) * q + l1) * tone->warm_red);
                p[1] = sat_u8((g1 - l1) * q + l1);
                p[2] = sat_u8(((b1 - l1) * q + l1) * tone->warm_blue);
            }
        }
    });
}

}  // namespace

// Only settings the element carries are copied; the others keep the defaults of PhotoAdjustments.
// Ranges are not checked here, as the values are clamped where they are used.
PhotoAdjustments photo_adjustments_from_element(const ComicElement& e) {
    PhotoAdjustments a;
    if (e.imageFilterIntensity) a.filter_intensity = float(*e.imageFilterIntensity);
    if (e.instantAlphaTolerance) a.instant_alpha_tolerance = float(*e.instantAlphaTolerance);
    if (e.imageExposure) a.exposure = float(*e.imageExposure);
    if (e.imageContrast) a.contrast = float(*e.imageContrast);
    if (e.imageSaturation) a.saturation = float(*e.imageSaturation);
    if (e.imageWarmth) a.warmth = float(*e.imageWarmth);
    if (e.imageRotationQuarterTurns) a.quarter_turns = *e.imageRotationQuarterTurns;
    if (e.imageFilter) a.filter = *e.imageFilter;
    if (e.instantAlphaEnabled) a.instant_alpha = *e.instantAlphaEnabled;
    if (e.imageFlipHorizontal) a.flip_horizontal = *e.imageFlipHorizontal;
    if (e.imageFlipVertical) a.flip_vertical = *e.imageFlipVertical;
    return a;
}

RgbaImage process_element_photo(const DecodedImage& image, const PhotoAdjustments& adj) {
    // Later steps index the buffer by width, height and layout, so a size that disagrees with them
    // ends here.
    if (image.pixels.size() != std::size_t(image.width) * image.height * channels_of(image.layout)) {
        return RgbaImage{};
    }
    if (image.empty()) {
        // An image without pixels still reports its turned size, with the sides swapped for an odd
        // number of turns. Past this point there is at least one pixel, which the key colour below
        // needs.
        const bool swap = (unsigned(adj.quarter_turns) & 1u) != 0;
        return RgbaImage{swap ? image.height : image.width, swap ? image.width : image.height, {}};
    }
    RgbaImage out = oriented_rgba(image, adj);

    InstantAlpha cut;
    // The key is the top-left pixel after turning and mirroring, so the orientation decides which
    // source corner sets it. If that pixel's alpha is below 20, nothing is cut.
    const bool cutting = adj.instant_alpha && out.pixels[3] >= 20;
    if (cutting) {
        for (int ch = 0; ch < 3; ++ch) {
            const float key = float(out.pixels[std::size_t(ch)]) / 255.0f;
            for (int c = 0; c < 256; ++c) {
                const float d = float(c) / 255.0f - key;
                cut.square[ch][c] = d * d;
            }
        }
        cut.tolerance = clamp_setting(adj.instant_alpha_tolerance, 0.01f, 0.85f, 0.18f);
        // Comparing sums of squares avoids the root: the distance passes the tolerance where the
        // sum passes 3 * tolerance * tolerance. For 0.18 that is 0.0972, and the band ends at 3 *
        // 0.26 * 0.26 = 0.2028. The factors 0.999 and 1.001 leave sums near either limit to the
        // full formula.
        const double band_end = (double(cut.tolerance) + 0.08) * std::sqrt(3.0);
        const double band_start = double(cut.tolerance) * std::sqrt(3.0);
        cut.keep_above = float(band_end * band_end * 1.001);
        cut.cut_below = float(band_start * band_start * 0.999);
    }

    Tone tone;
    // NaN fails these comparisons, so it never starts toning by itself; if another setting does,
    // clamp_setting replaces it with its neutral value.
    const bool toning = std::fabs(adj.exposure) > 0.001f || std::fabs(adj.contrast - 1.0f) > 0.001f ||
                        std::fabs(adj.saturation - 1.0f) > 0.001f || std::fabs(adj.warmth) > 0.001f;
    if (toning) {
        const float e = std::exp2(clamp_setting(adj.exposure, -2.0f, 2.0f, 0.0f));
        const float c = clamp_setting(adj.contrast, 0.5f, 1.5f, 1.0f);
        // Exposure scales first, then contrast spreads around 128: at exposure 1 and contrast 1.5,
        // 100 becomes (200 - 128) * 1.5 + 128 = 236.
        for (int v = 0; v < 256; ++v) tone.lifted[v] = (float(v) * e - 128.0f) * c + 128.0f;
        tone.saturation = clamp_setting(adj.saturation, 0.0f, 2.0f, 1.0f);
        // Warmth moves red and blue in opposite directions by at most 10%, and leaves green alone.
        const float m = 0.1f * clamp_setting(adj.warmth, -1.0f, 1.0f, 0.0f);
        tone.warm_red = 1.0f + m;
        tone.warm_blue = 1.0f - m;
    }
    if (cutting || toning) cut_and_tone(out, cutting ? &cut : nullptr, toning ? &tone : nullptr);

    // Comes last, so edges and luma are those of the toned picture. A NaN intensity fails the test
    // and skips the filter.
    if (adj.filter != ImageFilter::None && adj.filter_intensity > 0.001f) {
        detail::apply_photo_filter_in_place(out, adj.filter, adj.filter_intensity);
    }
    return out;
}

}  // namespace vantrelo
