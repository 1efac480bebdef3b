// JPEG through libjpeg-turbo, straight into RGBA. libjpeg reports errors by
// longjmp from error_exit, so the functions that call it hold no objects with
// destructors. CMYK and YCCK files (Adobe's inverted convention) are converted
// to RGB here; libjpeg-turbo cannot do that itself.
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

#include <csetjmp>
#include <vector>

#include "photo/decoders.h"

namespace vantrelo::detail {
namespace {

// Real progressive files use about ten scans; thousands are a way to make
// decoding take minutes.
constexpr int kMaxProgressiveScans = 500;
// Coefficient buffers of progressive files at the pixel limit stay below this.
constexpr long kMaxJpegMemory = 1L << 30;

struct JpegContext {
    jpeg_error_mgr error;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
};

[[noreturn]] void jump_on_error(j_common_ptr cinfo) {
    auto* ctx = reinterpret_cast<JpegContext*>(cinfo->err);
    std::longjmp(ctx->jump, 1);
}

void ignore_message(j_common_ptr, int) {}

void limit_scans(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxProgressiveScans) jump_on_error(cinfo);
}

struct JpegHeader {
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    bool cmyk = false;
    bool inverted = false;  // Adobe files store CMYK with 0 as full ink
};

bool start(j_decompress_ptr cinfo, JpegContext* ctx, const std::uint8_t* data, std::size_t size,
           JpegHeader* header) {
    cinfo->err = jpeg_std_error(&ctx->error);
    ctx->error.error_exit = jump_on_error;
    ctx->error.emit_message = ignore_message;
    if (setjmp(ctx->jump)) return false;
    jpeg_create_decompress(cinfo);
    ctx->progress.progress_monitor = limit_scans;
    cinfo->progress = &ctx->progress;
    cinfo->mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!within_decode_limits(cinfo->image_width, cinfo->image_height)) return false;
    header->cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    header->inverted = cinfo->saw_Adobe_marker;
    cinfo->out_color_space = header->cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    header->width = cinfo->output_width;
    header->height = cinfo->output_height;
    return cinfo->output_components == 4 && within_decode_limits(header->width, header->height);
}

bool read_rows(j_decompress_ptr cinfo, JpegContext* ctx, std::uint8_t* pixels, std::size_t stride) {
    if (setjmp(ctx->jump)) return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels + std::size_t(cinfo->output_scanline) * stride;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

struct JpegReader {
    jpeg_decompress_struct cinfo{};
    JpegContext ctx{};
    ~JpegReader() { jpeg_destroy_decompress(&cinfo); }
};

}  // namespace

bool looks_like_jpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes) {
    JpegReader reader;
    JpegHeader header;
    if (!start(&reader.cinfo, &reader.ctx, bytes.data(), bytes.size(), &header)) return std::nullopt;
    DecodedImage image;
    image.width = header.width;
    image.height = header.height;
    image.layout = PixelLayout::Rgba8;
    const std::size_t stride = std::size_t(header.width) * 4;
    image.pixels.resize(stride * header.height);
    if (!read_rows(&reader.cinfo, &reader.ctx, image.pixels.data(), stride)) return std::nullopt;
    if (header.cmyk) cmyk_to_rgba(image.pixels, header.inverted);
    return image;
}

}  // namespace vantrelo::detail
