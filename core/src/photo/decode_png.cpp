// PNG through libpng's classic API. libpng reports errors by longjmp, so the
// functions that call it hold no objects with destructors; the C++ side
// allocates between the header and the pixel phase.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "photo/decoders.h"

namespace vantrelo::detail {
namespace {

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > src->size - src->offset) png_error(png, "truncated PNG");
    std::memcpy(out, src->data + src->offset, length);
    src->offset += length;
}

void silent_warning(png_structp, png_const_charp) {}
[[noreturn]] void silent_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    std::size_t row_bytes = 0;
};

// Reads the header and sets the transforms: 16-bit scaled to 8, palette and
// low-bit grey expanded, tRNS turned into an alpha channel.
bool read_header(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (!within_decode_limits(w, h)) return false;
    const int color = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_scale_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->width = w;
    header->height = h;
    header->channels = png_get_channels(png, info);
    header->row_bytes = png_get_rowbytes(png, info);
    return png_get_bit_depth(png, info) == 8 && header->channels >= 1 && header->channels <= 4 &&
           header->row_bytes == std::size_t(w) * std::size_t(header->channels);
}

bool read_pixels(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

bool looks_like_png(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

// libpng allocates and clears a whole ancillary chunk before reading it, so a
// 200-byte file declaring a 2 GB text chunk would cost 2 GB (its own chunk
// size limit is not applied to text chunks): every chunk up to IEND must lie
// within the file. libpng refuses a cut file in any case.
bool chunks_within(std::span<const std::uint8_t> bytes) {
    std::size_t at = 8;
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + std::size_t(length);
    }
    return false;
}

std::optional<DecodedImage> decode_png(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || !chunks_within(bytes)) return std::nullopt;
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, silent_error, silent_warning);
    if (!reader.png) return std::nullopt;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return std::nullopt;
    PngSource source{bytes.data(), bytes.size(), 0};
    png_set_read_fn(reader.png, &source, read_from_memory);
    PngHeader header;
    if (!read_header(reader.png, reader.info, &header)) return std::nullopt;

    static constexpr PixelLayout kLayouts[] = {PixelLayout::Gray8, PixelLayout::GrayAlpha8, PixelLayout::Rgb8,
                                               PixelLayout::Rgba8};
    DecodedImage image;
    image.width = header.width;
    image.height = header.height;
    image.layout = kLayouts[header.channels - 1];
    image.pixels.resize(header.row_bytes * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = image.pixels.data() + std::size_t(y) * header.row_bytes;
    if (!read_pixels(reader.png, reader.info, rows.data())) return std::nullopt;
    return image;
}

}  // namespace vantrelo::detail
