// The seventeen photo filters. Each pixel's colour moves towards a target by
// the intensity; the work is done in place, rows split over the shared pool.
// Everything that reads neighbours (edges, block samples) reads values taken
// before any pixel was written, so the split never changes a byte.
#include "vantrelo/filters.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "photo/pixel_ops.h"
#include "thread_pool.h"
#include "vantrelo/numeric.h"

namespace vantrelo {
namespace detail {
namespace {

// trunc(clamp(o + (t - o) * k, 0, 255)) for every input o and whole target t.
class Blend {
  public:
    // The intensity is fixed for one filter run, so all 65,536 pairs of old value and target are
    // worked out once and each channel then costs one lookup. With k = 0.25, moving 100 towards
    // 200 stores 100 + 100 * 0.25 = 125. A target equal to the old value leaves it unchanged, and
    // k = 1 stores the target itself.
    explicit Blend(float k) {
        for (int o = 0; o < 256; ++o) {
            for (int t = 0; t < 256; ++t) {
                table_[std::size_t(o) * 256 + std::size_t(t)] = sat_u8(float(o) + (float(t) - float(o)) * k);
            }
        }
    }
    std::uint8_t operator()(std::uint8_t o, std::uint8_t t) const { return table_[std::size_t(o) * 256 + t]; }
    // Blends a pixel towards float targets: each target is truncated to a byte first.
    void apply(std::uint8_t* p, float fr, float fg, float fb) const {
        // Most filters hand over targets that can leave 0 to 255; sat_u8 brings them into range
        // here, as the table index needs a byte. Alpha, the fourth byte, is not touched.
        p[0] = (*this)(p[0], sat_u8(fr));
        p[1] = (*this)(p[1], sat_u8(fg));
        p[2] = (*this)(p[2], sat_u8(fb));
    }

  private:
    // Entry (o, t) sits at o * 256 + t, so the pair (1, 2) is at 258.
    std::array<std::uint8_t, 65536> table_;
};

// Filters whose target depends only on the channel's own value.
template <class Target>
void channel_filter(RgbaImage& image, const Blend& blend, Target target) {
    // The blended result of every channel value is stored up front, so target runs 768 times
    // whatever the image size. This works only because the result needs neither the other channels
    // nor the position.
    std::array<std::array<std::uint8_t, 256>, 3> lut;
    for (int ch = 0; ch < 3; ++ch) {
        for (int c = 0; c < 256; ++c) lut[ch][c] = blend(std::uint8_t(c), sat_u8(target(ch, float(c))));
    }
    const std::uint32_t w = image.width;
    parallel_rows(w, image.height, [&](std::uint32_t y0, std::uint32_t y1) {
        std::uint8_t* p = image.pixels.data() + std::size_t(y0) * w * 4;
        std::uint8_t* end = image.pixels.data() + std::size_t(y1) * w * 4;
        for (; p != end; p += 4) {
            p[0] = lut[0][p[0]];
            p[1] = lut[1][p[1]];
            p[2] = lut[2][p[2]];
        }
    });
}

// Filters of the pixel's own colour and luma, and its position.
template <class Target>
void pixel_filter(RgbaImage& image, const Blend& blend, Target target) {
    const std::uint32_t w = image.width;
    parallel_rows(w, image.height, [&](std::uint32_t y0, std::uint32_t y1) {
        for (std::uint32_t y = y0; y < y1; ++y) {
            std::uint8_t* p = image.pixels.data() + std::size_t(y) * w * 4;
            for (std::uint32_t x = 0; x < w; ++x, p += 4) {
                const float r = p[0], g = p[1], b = p[2];
                float f[3];
                // All three targets come from the old colour, before blend.apply writes the first
                // channel.
                target(x, y, r, g, b, luma_of(p[0], p[1], p[2]), f);
                blend.apply(p, f[0], f[1], f[2]);
            }
        }
    });
}

// Sobel strength of one row from the luma plane, the border repeated.
void sobel_row(const float* plane, std::uint32_t w, std::uint32_t h, std::uint32_t y, float* out) {
    // At the border the edge row stands in for the one outside: for y = 0, a and b are the same
    // row, and in an image one row high all three are. This needs w and h of at least 1, which
    // apply_photo_filter_in_place ensures by returning early on empty images.
    const float* a = plane + std::size_t(y == 0 ? 0 : y - 1) * w;
    const float* b = plane + std::size_t(y) * w;
    const float* c = plane + std::size_t(y + 1 >= h ? h - 1 : y + 1) * w;
    // Repeats the edge columns in the same way. Only the two ends of a row need it, so the loop
    // below indexes its neighbours directly.
    const auto at = [&](std::uint32_t x) {
        const std::uint32_t l = x == 0 ? 0 : x - 1;
        const std::uint32_t r = x + 1 >= w ? w - 1 : x + 1;
        return sobel_kernel(a[l], a[x], a[r], b[l], b[r], c[l], c[x], c[r]);
    };
    out[0] = at(0);
    for (std::uint32_t x = 1; x + 1 < w; ++x) {
        out[x] = sobel_kernel(a[x - 1], a[x], a[x + 1], b[x - 1], b[x + 1], c[x - 1], c[x], c[x + 1]);
    }
    if (w > 1) out[w - 1] = at(w - 1);
}

// Filters of the pixel's colour and the edge strength of the unfiltered image.
template <class Target>
void edge_filter(RgbaImage& image, const Blend& blend, Target target) {
    const std::uint32_t w = image.width, h = image.height;
    // Must be complete before any row is written: a band also reads the rows just above and below
    // it, which another band may already be blending.
    const std::unique_ptr<float[]> plane = luma_plane(image);
    parallel_rows(w, h, [&](std::uint32_t y0, std::uint32_t y1) {
        std::vector<float> strength(w);
        for (std::uint32_t y = y0; y < y1; ++y) {
            sobel_row(plane.get(), w, h, y, strength.data());
            std::uint8_t* p = image.pixels.data() + std::size_t(y) * w * 4;
            for (std::uint32_t x = 0; x < w; ++x, p += 4) {
                float f[3];
                target(float(p[0]), float(p[1]), float(p[2]), strength[x], f);
                blend.apply(p, f[0], f[1], f[2]);
            }
        }
    });
}

// Halftone and dot screen: a dot per cell, its radius following the luma.
template <class Target>
void cell_filter(RgbaImage& image, const Blend& blend, Target target) {
    const std::uint32_t w = image.width, h = image.height;
    // Cell side in pixels, cut to a whole number, so dots scale with the picture: a longer side of
    // 1400 gives cells of 10, and anything below 700 gives the minimum of 4.
    const std::uint32_t n = std::uint32_t(std::max(float(std::max(w, h)) / 140.0f, 4.0f));
    const float nf = float(n);
    const float half = nf / 2.0f;
    // Limits are distances from the cell centre in units of 0.65 n. In a cell of 4 the middle
    // pixels have sqrt(0.5) / 2.6 = 0.27 and the corners sqrt(4.5) / 2.6 = 0.82, so a mid grey
    // lights the middle but not the corners. From n = 13 the corner limits pass 1, and corners
    // stay unlit even at luma 255.
    const float reach = 0.65f * nf;
    std::vector<float> offsets(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const float d = float(i) + 0.5f - half;
        offsets[i] = d * d;
    }
    // d / (0.65 N) depends only on the position in the cell: one table per cell.
    std::vector<float> limits(std::size_t(n) * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = 0; j < n; ++j)
            limits[std::size_t(i) * n + j] = std::sqrt(offsets[j] + offsets[i]) / reach;
    }
    parallel_rows(w, h, [&](std::uint32_t y0, std::uint32_t y1) {
        for (std::uint32_t y = y0; y < y1; ++y) {
            const float* limit = limits.data() + std::size_t(y % n) * n;
            std::uint8_t* p = image.pixels.data() + std::size_t(y) * w * 4;
            // Tracks x modulo n without a division per pixel, and restarts with each row because
            // the cells line up with the left edge.
            std::uint32_t cx = 0;
            for (std::uint32_t x = 0; x < w; ++x, p += 4) {
                // Each pixel tests its own luma, not an average over the cell, so a dot's outline
                // follows detail inside the cell.
                const bool lit = luma_of(p[0], p[1], p[2]) / 255.0f >= limit[cx];
                if (++cx == n) cx = 0;
                float f[3];
                target(float(p[0]), float(p[1]), float(p[2]), lit, f);
                blend.apply(p, f[0], f[1], f[2]);
            }
        }
    });
}

// Pixellate (and crystallize): each block takes the colour of its sample pixel.
// The sample lies inside its own block, so each row of blocks reads its
// samples before writing.
void block_filter(RgbaImage& image, const Blend& blend) {
    const std::uint32_t w = image.width, h = image.height;
    // A 1280 by 720 image gets blocks of 20, hence 64 columns and 36 rows of them. Both counts are
    // rounded up, so a partial block at the right or bottom still gets its sample.
    const std::uint32_t size = std::uint32_t(std::max(float(std::max(w, h)) / 64.0f, 4.0f));
    const std::uint32_t block_rows = (h + size - 1) / size;
    const std::uint32_t block_cols = (w + size - 1) / size;
    // Bands are made of whole rows of blocks, so the sample row a band reads is never written by
    // another band. The grain therefore counts rows of blocks, and the max keeps it at 1 when one
    // such row holds more than 32768 pixels.
    const std::size_t grain = std::max<std::size_t>(1, 32768 / (std::size_t(w) * size));
    parallel_for(block_rows, grain, [&](std::size_t r0, std::size_t r1) {
        std::vector<std::uint8_t> samples(std::size_t(block_cols) * 3);
        for (std::size_t br = r0; br < r1; ++br) {
            const std::uint32_t y0 = std::uint32_t(br) * size;
            const std::uint32_t y1 = std::min(h, y0 + size);
            // The middle of the block, pulled back to the last row when a partial block ends
            // earlier: with h = 725 and size 20, the last block starts at 720 and samples row 724.
            const std::uint32_t sy = std::min(y0 + size / 2, h - 1);
            for (std::uint32_t bc = 0; bc < block_cols; ++bc) {
                const std::uint32_t sx = std::min(bc * size + size / 2, w - 1);
                const std::uint8_t* s = image.pixels.data() + (std::size_t(sy) * w + sx) * 4;
                std::copy(s, s + 3, samples.begin() + std::size_t(bc) * 3);
            }
            for (std::uint32_t y = y0; y < y1; ++y) {
                std::uint8_t* p = image.pixels.data() + std::size_t(y) * w * 4;
                for (std::uint32_t x = 0; x < w; ++x, p += 4) {
                    const std::uint8_t* s = samples.data() + std::size_t(x / size) * 3;
                    p[0] = blend(p[0], s[0]);
                    p[1] = blend(p[1], s[1]);
                    p[2] = blend(p[2], s[2]);
                }
            }
        }
    });
}

void vignette_filter(RgbaImage& image, const Blend& blend) {
    const std::uint32_t w = image.width, h = image.height;
    const float cx = float(w) / 2.0f, cy = float(h) / 2.0f;
    // Distance from the centre to a corner, so r is at most 1. The floor of 1 matters only for a 1
    // by 1 image, where the distance is 0.71.
    const float r0 = std::max(std::sqrt(cx * cx + cy * cy), 1.0f);
    std::vector<float> dxx(w);
    for (std::uint32_t x = 0; x < w; ++x) {
        const float d = float(x) - cx;
        dxx[x] = d * d;
    }
    parallel_rows(w, h, [&](std::uint32_t y0, std::uint32_t y1) {
        for (std::uint32_t y = y0; y < y1; ++y) {
            const float dy = float(y) - cy;
            const float dyy = dy * dy;
            std::uint8_t* p = image.pixels.data() + std::size_t(y) * w * 4;
            for (std::uint32_t x = 0; x < w; ++x, p += 4) {
                const float r = std::sqrt(dxx[x] + dyy) / r0;
                // Nothing changes up to r = 0.35, then the factor falls in a straight line: r =
                // 0.75 gives 1 - 1.15 * 0.4 = 0.54, and a corner 0.25.
                const float v = 1.0f - 1.15f * std::max(r - 0.35f, 0.0f);
                blend.apply(p, float(p[0]) * v, float(p[1]) * v, float(p[2]) * v);
            }
        }
    });
}

}  // namespace

void apply_photo_filter_in_place(RgbaImage& image, ImageFilter filter, float intensity) {
    // clamp would pass NaN through, so it is tested first and then counts as no filter.
    const float k = std::isnan(intensity) ? 0.0f : std::clamp(intensity, 0.0f, 1.0f);
    if (filter == ImageFilter::None || k <= 0.001f) return;
    if (image.width == 0 || image.height == 0) return;
    // The filters walk the buffer by width and height alone, so one of another size is left as it
    // is.
    if (image.pixels.size() != std::size_t(image.width) * image.height * 4) return;
    const Blend blend(k);
    using F = float[3];
    switch (filter) {
        case ImageFilter::None:
            return;
        case ImageFilter::Comic: {
            std::array<float, 256> levels;
            // Seven levels, 42.5 apart: 100 gives 2.35, rounds to 2 and becomes 85.
            for (int c = 0; c < 256; ++c) levels[c] = std::round(float(c) / 255.0f * 6.0f) / 6.0f * 255.0f;
            edge_filter(image, blend, [&](float r, float g, float b, float s, F& f) {
                f[0] = levels[std::size_t(r)];
                f[1] = levels[std::size_t(g)];
                f[2] = levels[std::size_t(b)];
                if (s > 52.0f) {
                    // Ink fades in with the edge: strength 102 scales the colour by 0.56, and from
                    // 152 on it stays at 0.12, so lines keep a trace of colour.
                    const float e = 1.0f - 0.88f * std::min((s - 52.0f) / 100.0f, 1.0f);
                    f[0] *= e, f[1] *= e, f[2] *= e;
                }
            });
            return;
        }
        case ImageFilter::Noir:
            pixel_filter(image, blend, [](auto, auto, float, float, float, float l, F& f) {
                // Contrast around 128 on luma alone: 200 goes to 232.4, while luma below about 40
                // falls under 0 and ends up black.
                f[0] = f[1] = f[2] = (l - 128.0f) * 1.45f + 128.0f;
            });
            return;
        case ImageFilter::Process:
            channel_filter(image, blend, [](int ch, float c) {
                if (ch == 0) return 0.92f * c + 16.0f;
                if (ch == 1) return 1.04f * c + 8.0f;
                return 0.85f * c + 24.0f;
            });
            return;
        case ImageFilter::Posterize:
            // Five levels, 63.75 apart: 100 gives 1.57, rounds to 2 and becomes 127.5, which is
            // cut to 127 before blending.
            channel_filter(image, blend,
                           [](int, float c) { return std::round(c / 255.0f * 4.0f) * 0.25f * 255.0f; });
            return;
        case ImageFilter::LineArt:
            edge_filter(image, blend, [](float, float, float, float s, F& f) {
                // Near-white paper up to strength 40, then darker with the edge: 100 gives 117,
                // and from about 144 on the floor of 16 holds.
                f[0] = f[1] = f[2] = s > 40.0f ? std::max(255.0f - 2.3f * (s - 40.0f), 16.0f) : 252.0f;
            });
            return;
        case ImageFilter::Halftone:
            cell_filter(image, blend, [](float r, float g, float b, bool lit, F& f) {
                const float m = lit ? 1.05f : 0.35f;
                f[0] = r * m, f[1] = g * m, f[2] = b * m;
            });
            return;
        case ImageFilter::DotScreen:
            cell_filter(image, blend, [](float, float, float, bool lit, F& f) {
                f[0] = f[1] = f[2] = lit ? 246.0f : 28.0f;
            });
            return;
        case ImageFilter::Sepia:
            pixel_filter(image, blend, [](auto, auto, float r, float g, float b, float, F& f) {
                // The red and green weights add up to more than 1, so bright pixels clip: white
                // becomes 255, 255, 238.
                f[0] = 0.393f * r + 0.769f * g + 0.189f * b;
                f[1] = 0.349f * r + 0.686f * g + 0.168f * b;
                f[2] = 0.272f * r + 0.534f * g + 0.131f * b;
            });
            return;
        case ImageFilter::Chrome:
            pixel_filter(image, blend, [](auto, auto, float r, float g, float b, float l, F& f) {
                // Pushes each channel away from the luma first, then the result away from 128: c =
                // 150 at luma 100 gives (72.5 + 100 - 128) * 1.18 + 128 = 180.5.
                const auto one = [l](float c) { return ((c - l) * 1.45f + l - 128.0f) * 1.18f + 128.0f; };
                f[0] = one(r), f[1] = one(g), f[2] = one(b);
            });
            return;
        case ImageFilter::Instant:
            channel_filter(image, blend, [](int ch, float c) {
                // Lifts blacks unevenly: 0 becomes 24.6 in red but 9.04 in blue, and blue tops out
                // near 218.
                if (ch == 0) return (c - 120.0f) * 0.92f + 135.0f;
                if (ch == 1) return (c - 120.0f) * 0.96f + 126.0f;
                return (c - 128.0f) * 0.82f + 114.0f;
            });
            return;
        case ImageFilter::Tonal:
            pixel_filter(image, blend, [](auto, auto, float, float, float, float l, F& f) {
                f[0] = f[1] = f[2] = (l - 128.0f) * 1.15f + 128.0f;
            });
            return;
        case ImageFilter::Bloom:
            pixel_filter(image, blend, [](auto, auto, float r, float g, float b, float l, F& f) {
                // Above 170 the lift grows from 0, so luma 180 adds 4.5 and 200 adds 13.5;
                // everything else gets a flat 10.
                const float a = l > 170.0f ? (l - 170.0f) * 0.45f : 10.0f;
                f[0] = r + a, f[1] = g + a, f[2] = b + 0.95f * a;
            });
            return;
        case ImageFilter::Gloom:
            pixel_filter(image, blend, [](auto, auto, float r, float g, float b, float l, F& f) {
                // Mixing in luma mutes the colour as it darkens: a grey of 100 becomes 72 + 16 -
                // 18 = 70.
                const auto one = [l](float c) { return 0.72f * c + 0.16f * l - 18.0f; };
                f[0] = one(r), f[1] = one(g), f[2] = one(b);
            });
            return;
        case ImageFilter::Pixellate:
        case ImageFilter::Crystallize:
            block_filter(image, blend);
            return;
        case ImageFilter::EdgeWork:
            // The strength itself is the grey value, so flat areas go black and strengths above
            // 255 clip to white.
            edge_filter(image, blend, [](float, float, float, float s, F& f) { f[0] = f[1] = f[2] = s; });
            return;
        case ImageFilter::Vignette:
            vignette_filter(image, blend);
            return;
    }
}

}  // namespace detail

RgbaImage apply_photo_filter(const RgbaImage& image, ImageFilter filter, float intensity) {
    // Filtering works on this copy, so when the filter returns early the caller gets the picture
    // back unchanged.
    RgbaImage out = image;
    detail::apply_photo_filter_in_place(out, filter, intensity);
    return out;
}

}  // namespace vantrelo
