// Any bytes through the image decoders (PNG, JPEG, WebP, BMP, SVG) and, when
// they decode, through the photo pipeline with a turn, a cut-out and a filter.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vantrelo/photo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto decoded = vantrelo::decode_image_bytes(bytes, 64, 64);
    if (!decoded) return 0;
    const vantrelo::DecodedImage small = vantrelo::shrink_to_fit(*decoded, 128, 128);
    vantrelo::PhotoAdjustments adj;
    adj.quarter_turns = int(size % 4);
    adj.instant_alpha = true;
    adj.flip_horizontal = (size & 4) != 0;
    adj.filter = vantrelo::ImageFilter(1 + size % 17);
    const vantrelo::RgbaImage out = vantrelo::process_element_photo(small, adj);
    if (out.pixels.size() != std::size_t(out.width) * out.height * 4) __builtin_trap();
    return 0;
}
