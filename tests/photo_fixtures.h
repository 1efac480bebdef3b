// Encoders for test and benchmark fixtures: images are made on the fly with
// the same libraries the decoders use, so no binary files are committed.
#pragma once

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <webp/encode.h>

namespace vantrelo::fixtures {

using Bytes = std::vector<std::uint8_t>;

// Standard base64 with padding, for data: URLs.
inline std::string base64(const Bytes& b) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes become 24 bits and then four characters; missing bytes count as zero and their
    // characters become '='. The single byte 0x4D gives v = 0x4D0000, indices 19 and 16, and so
    // "TQ==".
    for (std::size_t i = 0; i < b.size(); i += 3) {
        const std::uint32_t v =
            (b[i] << 16) | ((i + 1 < b.size() ? b[i + 1] : 0) << 8) | (i + 2 < b.size() ? b[i + 2] : 0);
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < b.size() ? k[(v >> 6) & 63] : '=';
        out += i + 2 < b.size() ? k[v & 63] : '=';
    }
    return out;
}

// The struct borrows its rows: the pointer must stay valid until encode_png returns, and must
// cover height rows in the packed form libpng expects for the colour type and bit depth.
struct PngLayout {
    std::uint32_t width = 0, height = 0;
    int color_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<png_byte> trns_alpha;  // palette alpha entries
    png_color_16 trns_color{};         // grey / RGB transparent colour
    bool has_trns_color = false;
    const std::uint8_t* rows = nullptr;  // packed rows in the file's own layout (16-bit big-endian)
};

inline PngLayout png_layout(std::uint32_t w, std::uint32_t h, int color_type, int bit_depth) {
    PngLayout s;
    s.width = w, s.height = h, s.color_type = color_type, s.bit_depth = bit_depth;
    return s;
}

// libpng calls this for each piece of output; the I/O pointer is the Bytes object registered by
// encode_png.
inline void png_append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

inline Bytes encode_png(const PngLayout& s) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Errors inside libpng jump back here, so a layout it rejects, such as one of zero width,
    // yields an empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, png_append, nullptr);
    png_set_IHDR(png, info, s.width, s.height, s.bit_depth, s.color_type,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency must be set before png_write_info, which writes the header
    // chunks. Palette images take a list of alpha entries, grey and RGB images a single
    // transparent colour.
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.trns_alpha.empty())
        png_set_tRNS(png, info, s.trns_alpha.data(), int(s.trns_alpha.size()), nullptr);
    if (s.has_trns_color) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&s.trns_color));
    png_write_info(png, info);
    // The row size follows from the header set above: 10 pixels at 1 bit take 2 bytes. Computing
    // it as width times channels would be wrong below 8 bits.
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(s.height);
    for (std::uint32_t y = 0; y < s.height; ++y) rows[y] = const_cast<png_bytep>(s.rows + y * row_bytes);
    // Takes the whole table of rows because an interlaced file goes over the image in several
    // passes, which this call handles itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A side x side grey PNG of one value.
inline Bytes encode_grey_png(std::uint32_t side, std::uint8_t grey) {
    std::vector<std::uint8_t> rows(std::size_t(side) * side, grey);
    PngLayout layout = png_layout(side, side, PNG_COLOR_TYPE_GRAY, 8);
    layout.rows = rows.data();
    return encode_png(layout);
}

// rgb holds tightly packed rows of three bytes per pixel, or one when grey is set.
inline Bytes encode_jpeg(const std::uint8_t* rgb, std::uint32_t w, std::uint32_t h, int quality,
                         bool progressive, bool grey = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The standard error handler ends the process on a fatal error, so there is no failure result
    // to check.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null pointer and size 0 the library allocates the output buffer itself, and the
    // caller must free it. The bytes are therefore copied out before the free below.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first. Quality and
    // progression come afterwards, or the defaults would overwrite them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    const std::size_t stride = std::size_t(w) * (grey ? 1 : 3);
    while (c.next_scanline < c.image_height) {
        // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the
        // next source row.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + c.next_scanline * stride);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// A CMYK file as drawing programs write it: an Adobe marker and inverted
// samples (255 = no ink). With ycck the encoder stores it as YCCK.
inline Bytes encode_cmyk_jpeg(const std::uint8_t* cmyk, std::uint32_t w, std::uint32_t h, bool ycck) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    // This must follow the defaults, which choose a file colour space themselves. The samples are
    // stored as passed in, so the caller supplies them already inverted.
    jpeg_set_colorspace(&c, ycck ? JCS_YCCK : JCS_CMYK);
    // YCCK would otherwise store its two colour channels at half resolution; equal factors keep
    // every sample, so sharp colour edges survive.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(cmyk + std::size_t(c.next_scanline) * w * 4);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// lossless: quality is ignored. alpha: rgba input.
inline Bytes encode_webp(const std::uint8_t* px, std::uint32_t w, std::uint32_t h, bool alpha, bool lossless,
                         float quality = 90) {
    std::uint8_t* out = nullptr;
    std::size_t n = 0;
    const int stride = int(w) * (alpha ? 4 : 3);
    if (lossless) {
        // The library's default lossless settings may change the colour of fully transparent
        // pixels, so compare RGB only where alpha is not zero.
        n = alpha ? WebPEncodeLosslessRGBA(px, int(w), int(h), stride, &out)
                  : WebPEncodeLosslessRGB(px, int(w), int(h), stride, &out);
    } else {
        n = alpha ? WebPEncodeRGBA(px, int(w), int(h), stride, quality, &out)
                  : WebPEncodeRGB(px, int(w), int(h), stride, quality, &out);
    }
    // A failed encode reports zero bytes and gives an empty result. The buffer belongs to the WebP
    // library, hence WebPFree.
    Bytes bytes(out, out + n);
    WebPFree(out);
    return bytes;
}

// Writes the lowest n bytes, lowest first, and drops the rest: 0x1234 with n = 3 gives 34 12 00. n
// may be at most 4, the width of v.
inline void put_le(Bytes& b, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// An animated WebP container around already encoded still frames (each the
// whole RIFF file of a lossless still): every frame at (x, y) on the canvas.
struct AnimFrame {
    Bytes still;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// Chunks start at even offsets, so an odd payload gets a zero byte that the size field does not
// count: 5 bytes of payload take 14 in all.
inline void riff_chunk(Bytes& b, const char* tag, const Bytes& payload) {
    b.insert(b.end(), tag, tag + 4);
    put_le(b, std::uint32_t(payload.size()), 4);
    b.insert(b.end(), payload.begin(), payload.end());
    if (payload.size() % 2) b.push_back(0);
}

inline Bytes encode_animated_webp(std::uint32_t canvas_w, std::uint32_t canvas_h,
                                  const std::vector<AnimFrame>& frames) {
    Bytes vp8x;
    vp8x.push_back(0x02 | 0x10);  // animation, alpha
    put_le(vp8x, 0, 3);
    // Sizes are stored minus one, so a canvas 100 wide is written as 99 and a zero size cannot be
    // expressed.
    put_le(vp8x, canvas_w - 1, 3);
    put_le(vp8x, canvas_h - 1, 3);
    Bytes anim;
    put_le(anim, 0xFF00FF00, 4);  // background colour: a hint that decoders may ignore
    put_le(anim, 0, 2);
    // The "WEBP" tag sits in the body because the RIFF size written at the end counts it.
    Bytes body{'W', 'E', 'B', 'P'};
    riff_chunk(body, "VP8X", vp8x);
    riff_chunk(body, "ANIM", anim);
    for (const AnimFrame& f : frames) {
        Bytes anmf;
        // Frame positions are stored in units of two pixels, so an odd x rounds down: 5 is stored
        // as 2 and lands at 4.
        put_le(anmf, f.x / 2, 3);
        put_le(anmf, f.y / 2, 3);
        put_le(anmf, f.width - 1, 3);
        put_le(anmf, f.height - 1, 3);
        put_le(anmf, 100, 3);                                          // duration
        anmf.push_back(0x02);                                          // no blending, no disposal
        anmf.insert(anmf.end(), f.still.begin() + 12, f.still.end());  // the frame's chunk, without RIFF/WEBP
        riff_chunk(body, "ANMF", anmf);
    }
    Bytes out{'R', 'I', 'F', 'F'};
    put_le(out, std::uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Uncompressed bottom-up BMP from RGB or RGBA rows; 32-bit files carry a
// BITFIELDS header with an alpha mask.
inline Bytes encode_bmp(const std::uint8_t* px, std::uint32_t w, std::uint32_t h, bool alpha) {
    const std::uint32_t bpp = alpha ? 32 : 24;
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes and
    // become 16. Rows at 32 bits never need padding.
    const std::uint32_t row = ((w * bpp / 8) + 3) & ~3u;
    // The pixel data begins after the 14-byte file header and the info header, at offset 54
    // without alpha and 122 with it.
    const std::uint32_t header = 14 + (alpha ? 108 : 40);
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    put_le(b, header + row * h, 4);
    put_le(b, 0, 4);
    put_le(b, header, 4);
    put_le(b, alpha ? 108 : 40, 4);
    put_le(b, w, 4);
    put_le(b, h, 4);
    put_le(b, 1, 2);
    put_le(b, bpp, 2);
    put_le(b, alpha ? 3 : 0, 4);  // BI_BITFIELDS or BI_RGB
    put_le(b, row * h, 4);
    put_le(b, 2835, 4);
    put_le(b, 2835, 4);
    put_le(b, 0, 4);
    put_le(b, 0, 4);
    if (alpha) {
        // The masks follow in the order red, green, blue, alpha. Read as little-endian words they
        // match the blue, green, red, alpha bytes pushed below.
        put_le(b, 0x00FF0000, 4);
        put_le(b, 0x0000FF00, 4);
        put_le(b, 0x000000FF, 4);
        put_le(b, 0xFF000000, 4);
        put_le(b, 0x73524742, 4);  // 'sRGB'
        // Fills the header up to its declared 108 bytes: 40 + 16 for the masks + 4 for the colour
        // space + 48.
        for (int i = 0; i < 48 / 4; ++i) put_le(b, 0, 4);
    }
    const std::uint32_t c = alpha ? 4 : 3;
    for (std::uint32_t yy = 0; yy < h; ++yy) {
        // A positive height means the bottom row is stored first, so the source is read from its
        // last row upwards.
        const std::uint8_t* src = px + std::size_t(h - 1 - yy) * w * c;
        const std::size_t start = b.size();
        for (std::uint32_t x = 0; x < w; ++x) {
            b.push_back(src[x * c + 2]);
            b.push_back(src[x * c + 1]);
            b.push_back(src[x * c]);
            if (alpha) b.push_back(src[x * c + 3]);
        }
        while (b.size() - start < row) b.push_back(0);
    }
    return b;
}

// A smooth, photo-like test picture: gradients, a few hard edges, some noise.
inline std::vector<std::uint8_t> synthetic_photo(std::uint32_t w, std::uint32_t h, std::uint32_t channels) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * channels);
    // A fixed seed makes the picture repeatable. It advances once per pixel whatever the channel
    // count, so the RGB and RGBA versions have the same colours.
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the noise runs from -8 to 7.
            const int noise = int(seed >> 28) - 8;
            // Splits the picture into cells and marks every third diagonal of them. The + 1 keeps
            // the divisors above zero for tiny pictures; a width of 70 gives cells 11 pixels wide.
            const bool disc = ((x / (w / 7 + 1)) + (y / (h / 5 + 1))) % 3 == 0;
            // The ramp runs from 0 at the left edge to 255 at the right, and max avoids dividing
            // by zero for a width of 1. Noise can push the result outside a byte, hence the clamp
            // below.
            int r = int(255 * x / std::max(w - 1, 1u)) + noise;
            int g = int(255 * y / std::max(h - 1, 1u)) + noise;
            int b = (disc ? 200 : 60) + noise;
            std::uint8_t* p = px.data() + (std::size_t(y) * w + x) * channels;
            p[0] = std::uint8_t(std::clamp(r, 0, 255));
            p[1] = std::uint8_t(std::clamp(g, 0, 255));
            p[2] = std::uint8_t(std::clamp(b, 0, 255));
            // Alpha stays between 192 and 255, so no pixel is fully transparent and its colour
            // still counts: x = 10, y = 0 gives 255 - 70 % 64 = 249.
            if (channels == 4) p[3] = std::uint8_t(255 - (x * 7 + y * 3) % 64);
        }
    }
    return px;
}

}  // namespace vantrelo::fixtures
