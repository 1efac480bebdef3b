// PNG files and straight 8-bit RGBA: the window icon in, screenshots out.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "vantrelo/raster.h"

namespace vantrelo::platform {

// Any PNG colour type and bit depth becomes 8-bit RGBA; fails on bytes that
// are not a whole PNG or on an image with more than 2^28 pixels.
std::expected<RgbaImage, std::string> decode_png_rgba(std::span<const std::uint8_t> bytes);

// Writes the image as an 8-bit RGBA PNG file. The file is written beside the
// target and renamed into place, so a failure never leaves half a file there.
// Fails when the pixel buffer is shorter than 4 x width x height bytes.
std::expected<void, std::string> write_png_rgba(const RgbaImage& image, const std::filesystem::path& path);

}  // namespace vantrelo::platform
