// The default framebuffer of the current OpenGL context.
#pragma once

#include "vantrelo/raster.h"

namespace vantrelo::platform {

void clear_framebuffer(int width, int height);

// The pixels just drawn, as straight RGBA from the top row with alpha 255
// (OpenGL reads from the bottom row, and the window has no alpha of its own).
RgbaImage read_framebuffer_rgba(int width, int height);

// Flips rows top to bottom and sets every alpha to 255, in place.
void flip_rows_opaque(RgbaImage& image);

}  // namespace vantrelo::platform
