// Decoded photos of the document's shared byte buffers, kept for the next
// render of the same bytes: a change of a photo setting then costs only the
// pipeline, not another decode. Keyed by the buffer's identity (entries of a
// buffer that no longer exists are dropped, so a reused address never
// matches) and, for SVG bytes only, the box. Results are exactly what
// decoding afresh gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "vantrelo/model.h"
#include "vantrelo/photo.h"

namespace vantrelo::detail {

// Pixels held at most; the least recently used entries go first.
inline constexpr std::size_t kDecodedPhotoBytes = std::size_t(128) << 20;

// decode_image_bytes of the buffer; null for bytes that do not decode (or are
// empty). Safe to call from several threads.
std::shared_ptr<const DecodedImage> cached_decoded_image(const SharedBytes& bytes, std::uint32_t box_width,
                                                         std::uint32_t box_height);

// The decoded photo through process_element_photo with the adjustments, or
// to_rgba_image when there are none; nothing when the bytes do not decode.
std::optional<RgbaImage> cached_element_photo(const SharedBytes& bytes, std::uint32_t box_width,
                                              std::uint32_t box_height, const PhotoAdjustments* adjustments);

// How many times bytes were decoded here so far (for tests that count decodes).
std::uint64_t decoded_image_count();

// Drops every entry.
void clear_photo_cache();

// Pixel bytes held now, for tests.
std::size_t photo_cache_bytes();

}  // namespace vantrelo::detail
