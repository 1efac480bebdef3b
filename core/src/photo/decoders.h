// The raster decoders behind decode_image_bytes, one unit per format. Each
// reads the header first and refuses sizes beyond the decode limits before
// allocating any pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vantrelo/photo.h"

namespace vantrelo::detail {

inline bool within_decode_limits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxDecodedSide && height <= kMaxDecodedSide &&
           width * height <= kMaxDecodedPixels;
}

bool looks_like_png(std::span<const std::uint8_t> bytes);
bool looks_like_jpeg(std::span<const std::uint8_t> bytes);
bool looks_like_webp(std::span<const std::uint8_t> bytes);
bool looks_like_bmp(std::span<const std::uint8_t> bytes);

std::optional<DecodedImage> decode_png(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_webp(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes);

// True when the bytes start like SVG text (see decode_image_bytes).
bool looks_like_svg(std::span<const std::uint8_t> bytes);

// CMYK pixels (four bytes each, inverted as Adobe stores them or not) to RGBA in place.
void cmyk_to_rgba(std::vector<std::uint8_t>& pixels, bool inverted);

}  // namespace vantrelo::detail
