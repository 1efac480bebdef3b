// Decoded and processed photos of the document's shared byte buffers, kept
// for the next render of the same element. Keyed by the buffer's identity
// (entries of a buffer that no longer exists are dropped, so a reused address
// never matches), the SVG box for SVG bytes and the adjustments. Results are
// exactly what decoding and processing afresh would give.
#pragma once

#include <cstdint>
#include <optional>

#include "vantrelo/model.h"
#include "vantrelo/photo.h"

namespace vantrelo::detail {

// decode_image_bytes, then process_element_photo with the adjustments, or
// to_rgba_image when there are none. Nothing for bytes that do not decode.
std::optional<RgbaImage> cached_element_photo(const SharedBytes& bytes, std::uint32_t box_width,
                                              std::uint32_t box_height, const PhotoAdjustments* adjustments);

// Drops every entry (tests and low-memory moments).
void clear_photo_cache();

// Total bytes of pixels held, for tests.
std::size_t photo_cache_bytes();

}  // namespace vantrelo::detail
