/*
 * Clears the window's framebuffer and reads it back as an image; the read hands its pixels to the
 * row flip before returning them.
 */
#include "platform/framebuffer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace vantrelo::platform {

void clear_framebuffer(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void flip_rows_opaque(RgbaImage& image) {
    const std::size_t stride = std::size_t(image.width) * 4;
    // Also keeps the loops below inside the buffer when it is shorter than the size claims.
    if (stride == 0 || image.pixels.size() < stride * image.height) return;
    std::uint8_t* rows = image.pixels.data();
    // `bottom` is one past the row to swap: with 3 rows, 0 and 2 change places and the middle one
    // stays.
    for (std::uint32_t top = 0, bottom = image.height; top + 1 < bottom; ++top, --bottom) {
        std::swap_ranges(rows + top * stride, rows + (top + 1) * stride, rows + (bottom - 1) * stride);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
}

RgbaImage read_framebuffer_rgba(int width, int height) {
    RgbaImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = std::uint32_t(width);
    image.height = std::uint32_t(height);
    image.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    // Rows are written without padding, as the buffer's size assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    flip_rows_opaque(image);
    return image;
}

}  // namespace vantrelo::platform
