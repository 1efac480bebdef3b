#include "platform/png_image.h"

#include <png.h>

#include <cstring>
#include <memory>

namespace vantrelo::platform {

std::expected<RgbaImage, std::string> decode_png_rgba(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::unexpected("no image bytes");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return std::unexpected(std::string("not a PNG image: ") + image.message);
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxRasterSide ||
        image.height > kMaxRasterSide || std::uint64_t(image.width) * image.height > kMaxRasterPixels) {
        png_image_free(&image);
        return std::unexpected("PNG image too large");
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return std::unexpected("broken PNG image: " + message);
    }
    return out;
}

}  // namespace vantrelo::platform
