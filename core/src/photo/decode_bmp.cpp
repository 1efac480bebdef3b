// BMP through stb_image, built for that one format only.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 32767
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>
#include <memory>

#include "photo/decoders.h"

namespace vantrelo::detail {
namespace {

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// stb_image reads past the end of a cut file as zeros, so a tiny file that
// claims a huge size would cost seconds: the file must hold all its rows.
// stb decodes only plain and bit-field pixels; it reads the compression as a
// signed number and so would take a value of 2^31 or more for plain pixels,
// hence every other value is refused here.
bool holds_all_rows(std::span<const std::uint8_t> b, std::uint64_t w, std::uint64_t h) {
    if (b.size() < 30) return false;
    const std::uint32_t header = le32(b, 14);
    std::uint64_t bpp = 0;
    if (header < 40) {
        // The old OS/2 header: 16-bit sizes, never compressed.
        if (b.size() < 26) return false;
        bpp = std::uint64_t(b[24]) | std::uint64_t(b[25]) << 8;
    } else {
        if (b.size() < 34) return false;
        bpp = std::uint64_t(b[28]) | std::uint64_t(b[29]) << 8;
        const std::uint32_t compression = le32(b, 30);
        if (compression != 0 && compression != 3) return false;
    }
    const std::uint64_t stride = (w * bpp + 31) / 32 * 4;
    return std::uint64_t(le32(b, 10)) + stride * h <= b.size();
}

}  // namespace

bool looks_like_bmp(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

std::optional<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return std::nullopt;
    if (w <= 0 || h <= 0 || !within_decode_limits(std::uint64_t(w), std::uint64_t(h))) return std::nullopt;
    if (!holds_all_rows(bytes, std::uint64_t(w), std::uint64_t(h))) return std::nullopt;
    // Three-channel files stay RGB to save a quarter of the memory.
    const int wanted = channels == 4 ? 4 : 3;
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(data, length, &w, &h, &channels, wanted), stbi_image_free);
    if (!pixels) return std::nullopt;
    DecodedImage image;
    image.width = std::uint32_t(w);
    image.height = std::uint32_t(h);
    image.layout = wanted == 4 ? PixelLayout::Rgba8 : PixelLayout::Rgb8;
    image.pixels.assign(pixels.get(), pixels.get() + std::size_t(w) * std::size_t(h) * std::size_t(wanted));
    return image;
}

}  // namespace vantrelo::detail
