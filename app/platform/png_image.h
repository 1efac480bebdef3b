// PNG bytes decoded to straight 8-bit RGBA (the window icon).
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "vantrelo/raster.h"

namespace vantrelo::platform {

// Any PNG colour type and bit depth becomes 8-bit RGBA; fails on bytes that
// are not a whole PNG or on an image with more than 2^28 pixels.
std::expected<RgbaImage, std::string> decode_png_rgba(std::span<const std::uint8_t> bytes);

}  // namespace vantrelo::platform
