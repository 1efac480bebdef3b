// Conversions of decoded images: to straight RGBA, and the area-averaging
// reduction the canvas uses for large photos.
#include <algorithm>
#include <cmath>

#include "photo/decoders.h"
#include "photo/pixel_ops.h"
#include "thread_pool.h"
#include "vantrelo/numeric.h"
#include "vantrelo/photo.h"

namespace vantrelo {
namespace {

// The pixel loops below index by width, height and channels without further checks, so the buffer
// must have exactly that size.
bool well_formed(const DecodedImage& image) {
    return image.pixels.size() == std::size_t(image.width) * image.height * channels_of(image.layout);
}

// For one axis: which source samples feed each output sample, and how much.
struct AxisTaps {
    std::vector<std::uint32_t> first;  // first source index of output i
    std::vector<std::uint32_t> count;  // number of source samples
    std::vector<std::size_t> offset;   // where output i's weights start
    // The weights of all outputs lie end to end; those of one output add up to 1, apart from
    // rounding.
    std::vector<float> weight;
};

// Output i covers the source span from i * step to (i + 1) * step, and each sample weighs in by
// its share of that span. For 5 samples into 2 the step is 2.5: output 0 takes samples 0 to 2 with
// 0.4, 0.4, 0.2, and output 1 takes samples 2 to 4 with 0.2, 0.4, 0.4. Sample 2 is split between
// both.
AxisTaps area_taps(std::uint32_t source, std::uint32_t target) {
    AxisTaps taps;
    taps.first.resize(target);
    taps.count.resize(target);
    taps.offset.resize(target);
    const double step = double(source) / double(target);
    for (std::uint32_t i = 0; i < target; ++i) {
        const double a = i * step;
        // The product can round to slightly more than the source size; the cap here and the one on
        // j1 keep every index inside the source.
        const double b = std::min(double(source), (i + 1) * step);
        const auto j0 = std::uint32_t(std::floor(a));
        const auto j1 = std::min(source, std::uint32_t(std::ceil(b)));
        taps.first[i] = j0;
        taps.count[i] = j1 - j0;
        taps.offset[i] = taps.weight.size();
        for (std::uint32_t j = j0; j < j1; ++j) {
            const double overlap = std::min(b, double(j + 1)) - std::max(a, double(j));
            taps.weight.push_back(float(overlap / (b - a)));
        }
    }
    return taps;
}

}  // namespace

RgbaImage to_rgba_image(const DecodedImage& image) {
    RgbaImage out;
    // A buffer of the wrong size yields an image without pixels rather than an error.
    if (!well_formed(image)) return out;
    out.width = image.width;
    out.height = image.height;
    if (image.layout == PixelLayout::Rgba8) {
        out.pixels = image.pixels;
        return out;
    }
    out.pixels.resize(std::size_t(image.width) * image.height * 4);
    const std::uint32_t channels = channels_of(image.layout);
    const std::size_t w = image.width;
    // Each band works out its own pointers from y0, so it depends on no other band and writes only
    // its own rows.
    detail::parallel_rows(image.width, image.height, [&](std::uint32_t y0, std::uint32_t y1) {
        const std::uint8_t* src = image.pixels.data() + std::size_t(y0) * w * channels;
        std::uint8_t* dst = out.pixels.data() + std::size_t(y0) * w * 4;
        const std::size_t n = std::size_t(y1 - y0) * w;
        switch (image.layout) {
            case PixelLayout::Gray8:
                for (std::size_t i = 0; i < n; ++i, src += 1, dst += 4)
                    dst[0] = dst[1] = dst[2] = src[0], dst[3] = 255;
                break;
            case PixelLayout::GrayAlpha8:
                for (std::size_t i = 0; i < n; ++i, src += 2, dst += 4)
                    dst[0] = dst[1] = dst[2] = src[0], dst[3] = src[1];
                break;
            case PixelLayout::Rgb8:
                for (std::size_t i = 0; i < n; ++i, src += 3, dst += 4)
                    dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
                break;
            // Not reached, since this layout was copied whole before the rows were shared out.
            case PixelLayout::Rgba8:
                break;
        }
    });
    return out;
}

DecodedImage shrink_to_fit(const DecodedImage& image, std::uint32_t max_width, std::uint32_t max_height) {
    // Hands back an unchanged copy when there is nothing to do or the input can't be used. An
    // image that already fits is never enlarged.
    if (image.empty() || !well_formed(image) || max_width == 0 || max_height == 0 ||
        (image.width <= max_width && image.height <= max_height)) {
        return image;
    }
    // The smaller ratio keeps the proportions: 4000x3000 into 1000x1000 gives 0.25, hence
    // 1000x750.
    const double scale = std::min(double(max_width) / image.width, double(max_height) / image.height);
    const std::uint32_t nw = std::clamp(sat_u32(std::round(image.width * scale)), 1u, max_width);
    // The lower bound matters for extreme shapes: 10000x1 into 100x100 scales the height to 0.01,
    // which rounds to 0 and is raised to 1.
    const std::uint32_t nh = std::clamp(sat_u32(std::round(image.height * scale)), 1u, max_height);
    const AxisTaps cols = area_taps(image.width, nw);
    const AxisTaps rows = area_taps(image.height, nh);
    const std::uint32_t channels = channels_of(image.layout);
    const std::size_t src_stride = std::size_t(image.width) * channels;

    DecodedImage out;
    out.width = nw;
    out.height = nh;
    out.layout = image.layout;
    out.pixels.resize(std::size_t(nw) * nh * channels);
    detail::parallel_rows(image.width, nh, [&](std::uint32_t y0, std::uint32_t y1) {
        // Rows are blended first, into one float row of source width, and columns second. Each
        // band has its own buffer, so no full-size intermediate image is needed. It is reused for
        // each output row and must be cleared, because the blend adds to it.
        std::vector<float> acc(src_stride);
        for (std::uint32_t y = y0; y < y1; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (std::uint32_t k = 0; k < rows.count[y]; ++k) {
                const float wy = rows.weight[rows.offset[y] + k];
                const std::uint8_t* src = image.pixels.data() + std::size_t(rows.first[y] + k) * src_stride;
                // The vertical weight is the same for all channels, so the row can be treated as
                // one flat run of samples.
                for (std::size_t i = 0; i < src_stride; ++i) acc[i] += wy * float(src[i]);
            }
            std::uint8_t* dst = out.pixels.data() + std::size_t(y) * nw * channels;
            for (std::uint32_t x = 0; x < nw; ++x) {
                for (std::uint32_t c = 0; c < channels; ++c) {
                    float sum = 0.0f;
                    for (std::uint32_t k = 0; k < cols.count[x]; ++k) {
                        sum += cols.weight[cols.offset[x] + k] *
                               acc[std::size_t(cols.first[x] + k) * channels + c];
                    }
                    // Rounding happens only here, after both passes, so the error of an
                    // intermediate rounding doesn't add up.
                    dst[std::size_t(x) * channels + c] = sat_u8(std::round(sum));
                }
            }
        }
    });
    return out;
}

namespace detail {

// The usual naive conversion: each colour is its ink's complement times black's.
void cmyk_to_rgba(std::vector<std::uint8_t>& pixels, bool inverted) {
    // XOR with 255 is 255 - v, so after the flip 255 means no ink in either convention. Inverted
    // data is already in that form and is left as it is.
    const unsigned flip = inverted ? 0 : 255;
    // Adding 3 on the left, instead of subtracting it from size(), avoids wrapping round on an
    // empty buffer.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Black is read before its byte is overwritten with the alpha. With a flipped colour of
        // 200 and black of 128, the result is 200 * 128 / 255 = 100.
        const unsigned k = pixels[i + 3] ^ flip;
        for (int c = 0; c < 3; ++c) pixels[i + c] = std::uint8_t((pixels[i + c] ^ flip) * k / 255);
        pixels[i + 3] = 255;
    }
}

}  // namespace detail
}  // namespace vantrelo
