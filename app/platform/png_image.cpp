/*
 * Converts between PNG data and RGBA pixel buffers through libpng's simplified API, which reports
 * failure by return value and a message in its image struct. Both directions check sizes before
 * libpng touches the pixel buffer.
 */
#include "platform/png_image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "vantrelo/atomic_file.h"

namespace vantrelo::platform {

std::expected<RgbaImage, std::string> decode_png_rgba(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::unexpected("no image bytes");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return std::unexpected(std::string("not a PNG image: ") + image.message);
    }
    // Checked on the header's figures, before the pixel buffer is allocated. The product is taken
    // in 64 bits because 65536 x 65536 would wrap to 0 in 32.
    if (image.width == 0 || image.height == 0 || image.width > kMaxRasterSide ||
        image.height > kMaxRasterSide || std::uint64_t(image.width) * image.height > kMaxRasterPixels) {
        png_image_free(&image);
        return std::unexpected("PNG image too large");
    }
    // Set before PNG_IMAGE_SIZE, which depends on the format: at 4 bytes a pixel, 16 x 16 needs
    // 1024 bytes.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        // Copied out before the struct is freed.
        std::string message = image.message;
        png_image_free(&image);
        return std::unexpected("broken PNG image: " + message);
    }
    return out;
}

std::expected<void, std::string> write_png_rgba(const RgbaImage& image, const std::filesystem::path& path) {
    if (image.width == 0 || image.height == 0) return std::unexpected("empty image");
    // A 2 x 3 image needs 24 bytes; a longer buffer is accepted and its tail ignored.
    if (image.pixels.size() < std::size_t(image.width) * image.height * 4) {
        return std::unexpected("image pixels shorter than its size");
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    auto file = AtomicFile::create(path);
    if (!file) return std::unexpected("cannot create " + path.string() + ": " + file.error());
    // Row stride 0 means tightly packed rows, which is the layout the size check above assumes.
    if (!png_image_write_to_stdio(&png, file->stream(), 0, image.pixels.data(), 0, nullptr))
        return std::unexpected("cannot write " + path.string() + ": " + png.message);
    if (auto committed = file->commit(); !committed)
        return std::unexpected("cannot write " + path.string() + ": " + committed.error());
    return {};
}

}  // namespace vantrelo::platform
