#include "export/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "export/output_file.h"

namespace vantrelo::export_detail {

namespace {

// What the libpng callbacks share with the encoder. Trivially destructible on
// purpose: libpng reports errors by longjmp, which must not skip destructors.
struct PngContext {
    OutputFile* out;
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

// Returns false after an error; holds no object with a destructor between the
// setjmp and the calls that may longjmp.
bool encode(png_structp png, png_infop info, const Pixmap& raster, std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    const std::uint32_t width = raster.width(), height = raster.height();
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fast settings: page images are large and mostly flat colour.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_buffer_size(png, std::size_t(1) << 18);
    png_write_info(png, info);
    const std::uint8_t* base = raster.data();
    const std::size_t stride = raster.stride();
    for (std::uint32_t y = 0; y < height; ++y) {
        unpremultiply_row(base + std::size_t(y) * stride, width, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

std::expected<void, std::string> write_png_file(const Pixmap& raster, const std::filesystem::path& path) {
    if (!raster.valid()) return std::unexpected(std::string("empty raster"));
    auto out = OutputFile::create(path);
    if (!out) return std::unexpected(out.error());
    std::vector<std::uint8_t> row(std::size_t(raster.width()) * 4);

    PngContext ctx{&*out, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, on_png_error, on_png_warning);
    if (!png) return std::unexpected(std::string("out of memory"));
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::unexpected(std::string("out of memory"));
    }
    png_set_write_fn(png, &ctx, on_png_write, on_png_flush);
    const bool encoded = encode(png, info, raster, row.data());
    png_destroy_write_struct(&png, &info);
    if (!encoded) {
        // A refused write carries the system's reason; anything else is libpng's own.
        auto written = out->write(nullptr, 0);
        if (!written) return std::unexpected(written.error());
        return std::unexpected(std::string(ctx.message));
    }
    return out->commit();
}

}  // namespace vantrelo::export_detail
