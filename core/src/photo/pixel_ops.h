// Shared per-pixel measures and the in-place filter entry used by the photo
// pipeline. The public pixel_luma / sobel_magnitude and the filters all go
// through these, so every path computes the very same floats.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/raster.h"

namespace vantrelo::detail {

inline float luma_of(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0.299f * float(r) + 0.587f * float(g) + 0.114f * float(b);
}

// Sobel on a 3 x 3 neighbourhood of luma values, a* the row above, b* the row,
// c* the row below; *0 left, *1 centre, *2 right.
inline float sobel_kernel(float a0, float a1, float a2, float b0, float b2, float c0, float c1, float c2) {
    const float gx = a2 + 2.0f * b2 + c2 - a0 - 2.0f * b0 - c0;
    const float gy = c0 + 2.0f * c1 + c2 - a0 - 2.0f * a1 - a2;
    return std::sqrt(gx * gx + gy * gy);
}

// Luma of every pixel, row after row (computed in parallel; the buffer is not
// zeroed first, so its pages are first touched by the threads that fill them).
std::unique_ptr<float[]> luma_plane(const RgbaImage& image);

// Runs body(row_begin, row_end) over the image rows on the shared pool, in
// chunks big enough to be worth a thread.
void parallel_rows(std::uint32_t width, std::uint32_t height,
                   const std::function<void(std::uint32_t, std::uint32_t)>& body);

// The filter step on the image itself (filter not None, intensity already
// checked by the caller or not: the usual gate applies).
void apply_photo_filter_in_place(RgbaImage& image, ImageFilter filter, float intensity);

}  // namespace vantrelo::detail
