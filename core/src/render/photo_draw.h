// A photo ready to be drawn: premultiplied native-order ARGB32 words, as the
// rasteriser reads them. Kept in this form between renders (drawable_photos.h).
#pragma once

#include <cstdint>
#include <vector>

#include "vantrelo/raster.h"
#include "vantrelo/render.h"

namespace vantrelo::render_detail {

struct PremultipliedPhoto {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // width x height words
};

// Each colour channel c becomes c x alpha / 255 with integer division.
PremultipliedPhoto premultiply_photo(const RgbaImage& image);

// draw_photo_fitted for a photo already premultiplied.
void draw_premultiplied_fitted(Pixmap& pixmap, const PremultipliedPhoto& photo, float x, float y, float w,
                               float h, bool fit, float scale, float offset_x, float offset_y, float rotation,
                               float pivot_x, float pivot_y, const ClipMask* mask);

}  // namespace vantrelo::render_detail
