// pixel_luma and sobel_magnitude, and the luma plane the edge filters read.
#include <algorithm>
#include <functional>

#include "photo/pixel_ops.h"
#include "thread_pool.h"
#include "vantrelo/photo.h"

namespace vantrelo {
namespace detail {

// Hands body bands of rows, not single ones. The grain is 32768 / width rows: 32 for a width of
// 1000, and the outer max makes it 1 beyond 32768, where the division gives 0. The inner max
// avoids dividing by a width of 0.
void parallel_rows(std::uint32_t width, std::uint32_t height,
                   const std::function<void(std::uint32_t, std::uint32_t)>& body) {
    // About 32 K pixels per chunk: small images stay on the calling thread.
    const std::size_t grain = std::max<std::size_t>(1, 32768 / std::max<std::uint32_t>(width, 1));
    parallel_for(height, grain,
                 [&](std::size_t begin, std::size_t end) { body(std::uint32_t(begin), std::uint32_t(end)); });
}

// The plane holds its own values, so the image may be overwritten once this returns. Alpha plays
// no part in it.
std::unique_ptr<float[]> luma_plane(const RgbaImage& image) {
    const std::uint32_t w = image.width;
    std::unique_ptr<float[]> plane(new float[std::size_t(w) * image.height]);
    parallel_rows(w, image.height, [&](std::uint32_t y0, std::uint32_t y1) {
        for (std::uint32_t y = y0; y < y1; ++y) {
            const std::uint8_t* p = image.pixels.data() + std::size_t(y) * w * 4;
            float* out = plane.get() + std::size_t(y) * w;
            for (std::uint32_t x = 0; x < w; ++x) out[x] = luma_of(p[4 * x], p[4 * x + 1], p[4 * x + 2]);
        }
    });
    return plane;
}

}  // namespace detail

float pixel_luma(const RgbaImage& image, std::int32_t x, std::int32_t y) {
    if (image.width == 0 || image.height == 0) return 0.0f;
    // Coordinates outside the image read the nearest border pixel: x = -1 gives column 0.
    const std::int64_t cx = std::clamp<std::int64_t>(x, 0, std::int64_t(image.width) - 1);
    const std::int64_t cy = std::clamp<std::int64_t>(y, 0, std::int64_t(image.height) - 1);
    const std::uint8_t* p = image.pixels.data() + (std::size_t(cy) * image.width + std::size_t(cx)) * 4;
    return detail::luma_of(p[0], p[1], p[2]);
}

float sobel_magnitude(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const auto L = [&](std::int64_t dx, std::int64_t dy) {
        // Added in signed 64 bits, since x - 1 would wrap at 0, then brought into the range
        // pixel_luma takes. Borders and argument order match sobel_row, so both give the same
        // strength.
        const std::int64_t px = std::clamp<std::int64_t>(std::int64_t(x) + dx, INT32_MIN, INT32_MAX);
        const std::int64_t py = std::clamp<std::int64_t>(std::int64_t(y) + dy, INT32_MIN, INT32_MAX);
        return pixel_luma(image, std::int32_t(px), std::int32_t(py));
    };
    return detail::sobel_kernel(L(-1, -1), L(0, -1), L(1, -1), L(-1, 0), L(1, 0), L(-1, 1), L(0, 1), L(1, 1));
}

}  // namespace vantrelo
