/*
 * Converts a page raster to RGB and compresses it. deflate_rows asks for one band of rows at a
 * time, and the callback converts them straight into that band's input buffer, without first
 * building an RGB copy of the whole page. Bands are filled concurrently, so the callback only
 * reads the raster and writes to its own buffer.
 */
#include "export/page_image.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "export/parallel_deflate.h"

namespace vantrelo::export_detail {

void premultiplied_row_to_rgb(const std::uint8_t* row, std::uint32_t width, std::uint8_t* dst) {
    // Page rasters are opaque: check the whole row at once, then only copy.
    std::uint32_t alphas = 0xFF000000u;
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, row + std::size_t(x) * 4, 4);
        // The top byte stays 0xFF only if every alpha is 0xFF; a single 0x80 clears bits for good.
        alphas &= v;
    }
    if (alphas == 0xFF000000u) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, row + std::size_t(x) * 4, 4);
            dst[std::size_t(x) * 3] = std::uint8_t(v >> 16);
            dst[std::size_t(x) * 3 + 1] = std::uint8_t(v >> 8);
            dst[std::size_t(x) * 3 + 2] = std::uint8_t(v);
        }
        return;
    }
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, row + std::size_t(x) * 4, 4);
        const std::uint32_t a = v >> 24;
        std::uint8_t r = std::uint8_t(v >> 16), g = std::uint8_t(v >> 8), b = std::uint8_t(v);
        if (a == 0) {
            r = g = b = 255;
        } else if (a != 255) {
            // Undoes the premultiplication: colour 64 at alpha 128 gives 64 / 0.502 = 127.5,
            // truncated to 127. The clamp catches a colour larger than its alpha, which would not
            // fit a byte.
            const float af = float(a) / 255.0f;
            auto un = [af](std::uint8_t c) {
                const float q = float(c) / af;
                return std::uint8_t(std::clamp(q, 0.0f, 255.0f));
            };
            r = un(r);
            g = un(g);
            b = un(b);
        }
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst += 3;
    }
}

std::expected<std::vector<std::uint8_t>, std::string> compress_page_rgb(const Pixmap& raster) {
    const std::uint32_t width = raster.width();
    // An invalid raster counts as zero rows, so the null base is never read and the result is the
    // stream of an empty input.
    const std::uint32_t height = raster.valid() ? raster.height() : 0;
    const std::size_t row_bytes = std::size_t(width) * 3;
    const std::uint8_t* base = raster.valid() ? raster.data() : nullptr;
    const std::size_t stride = raster.stride();
    auto stream =
        deflate_rows(height, row_bytes, [&](std::uint32_t first, std::uint32_t count, std::uint8_t* out) {
            for (std::uint32_t r = 0; r < count; ++r)
                premultiplied_row_to_rgb(base + std::size_t(first + r) * stride, width, out + r * row_bytes);
        });
    if (!stream)
        return std::unexpected(
            (stream.error().finishing ? "Compression finish error: " : "Compression error: ") +
            stream.error().reason);
    return std::move(*stream);
}

}  // namespace vantrelo::export_detail
