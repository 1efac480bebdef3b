#include "export/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "export/parallel_deflate.h"
#include "vantrelo/atomic_file.h"

namespace vantrelo::export_detail {

namespace {

// What the libpng callbacks share with the encoder. Trivially destructible on
// purpose: libpng reports errors by longjmp, which must not skip destructors.
struct PngContext {
    AtomicFile* out;
    char message[256];
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->message, sizeof ctx->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void on_png_write(png_structp png, png_bytep data, png_size_t size) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    if (!ctx->out->write(data, size)) png_error(png, "write failed");
}

void on_png_flush(png_structp) {}

// Each row as the PNG "up" filter gives it (a filter byte, then every byte
// minus the byte above it): flat areas and vertical runs become zeros, which
// the fastest deflate level packs well.
std::expected<std::vector<std::uint8_t>, std::string> image_data(const Pixmap& raster) {
    const std::uint32_t width = raster.width(), height = raster.height();
    const std::size_t line = std::size_t(width) * 4;
    const std::uint8_t* base = raster.data();
    const std::size_t stride = raster.stride();
    auto stream =
        deflate_rows(height, line + 1, [&](std::uint32_t first, std::uint32_t count, std::uint8_t* out) {
            std::vector<std::uint8_t> above(line, 0), current(line);
            if (first > 0) unpremultiply_row(base + std::size_t(first - 1) * stride, width, above.data());
            for (std::uint32_t r = 0; r < count; ++r) {
                unpremultiply_row(base + std::size_t(first + r) * stride, width, current.data());
                std::uint8_t* dst = out + r * (line + 1);
                dst[0] = 2;
                for (std::size_t i = 0; i < line; ++i) dst[1 + i] = std::uint8_t(current[i] - above[i]);
                above.swap(current);
            }
        });
    if (!stream) return std::unexpected(stream.error().reason);
    return std::move(*stream);
}

// Returns false after an error; holds no object with a destructor between the
// setjmp and the calls that may longjmp.
bool write_chunks(png_structp png, png_infop info, const Pixmap& raster, const std::uint8_t* data,
                  std::size_t size) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, raster.width(), raster.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The image data was compressed in bands on several threads; libpng frames
    // it into chunks of at most a megabyte.
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    static constexpr png_byte kIdat[5] = {'I', 'D', 'A', 'T', 0};
    static constexpr png_byte kIend[5] = {'I', 'E', 'N', 'D', 0};
    for (std::size_t at = 0; at < size; at += kChunk)
        png_write_chunk(png, kIdat, data + at, std::min(kChunk, size - at));
    png_write_chunk(png, kIend, nullptr, 0);
    return true;
}

}  // namespace

std::expected<void, std::string> write_png_file(const Pixmap& raster, const std::filesystem::path& path) {
    if (!raster.valid()) return std::unexpected(std::string("empty raster"));
    auto data = image_data(raster);
    if (!data) return std::unexpected(data.error());
    auto out = AtomicFile::create(path);
    if (!out) return std::unexpected(out.error());

    PngContext ctx{&*out, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, on_png_error, on_png_warning);
    if (!png) return std::unexpected(std::string("out of memory"));
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::unexpected(std::string("out of memory"));
    }
    png_set_write_fn(png, &ctx, on_png_write, on_png_flush);
    const bool written = write_chunks(png, info, raster, data->data(), data->size());
    png_destroy_write_struct(&png, &info);
    if (!written) {
        // A refused write carries the system's reason; anything else is libpng's own.
        auto failed = out->write(nullptr, 0);
        if (!failed) return std::unexpected(failed.error());
        return std::unexpected(std::string(ctx.message));
    }
    return out->commit();
}

}  // namespace vantrelo::export_detail
