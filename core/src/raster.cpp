/*
 * Owns a Cairo ARGB32 image surface and turns its premultiplied pixels into plain RGBA bytes.
 * create checks the size before Cairo sees it, and a move leaves its source empty, so one Pixmap
 * destroys the surface. Direct access goes through data(), which flushes pending drawing first;
 * code that writes through that pointer calls mark_dirty afterwards, before Cairo draws again. The
 * converters at the end read rows by stride and write them packed.
 */
#include "vantrelo/raster.h"

#include <cairo.h>

#include <cstring>
#include <utility>

namespace vantrelo {

std::expected<Pixmap, std::string> Pixmap::create(std::uint32_t width, std::uint32_t height) {
    // The product is taken in 64 bits, so two large sides can't wrap round and pass the pixel
    // limit.
    if (width == 0 || height == 0 || width > kMaxRasterSide || height > kMaxRasterSide ||
        std::uint64_t(width) * height > kMaxRasterPixels) {
        return std::unexpected(std::string("Pixmap alloc failed"));
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    // Cairo reports failure through an error surface, not null, so the status has to be asked.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::unexpected(std::string("Pixmap alloc failed"));
    }
    Pixmap p;
    p.surface_ = s;
    p.width_ = width;
    p.height_ = height;
    return p;
}

Pixmap::Pixmap(Pixmap&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Pixmap& Pixmap::operator=(Pixmap&& other) noexcept {
    // Without this test a self-move would destroy the surface it is about to keep.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

Pixmap::~Pixmap() {
    if (surface_) cairo_surface_destroy(surface_);
}

std::uint8_t* Pixmap::data() {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

const std::uint8_t* Pixmap::data() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

std::size_t Pixmap::stride() const {
    return surface_ ? std::size_t(cairo_image_surface_get_stride(surface_)) : 0;
}

void Pixmap::mark_dirty() {
    if (surface_) cairo_surface_mark_dirty(surface_);
}

Pixmap::Premultiplied Pixmap::pixel(std::uint32_t x, std::uint32_t y) const {
    if (!surface_ || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* row = data() + std::size_t(y) * stride();
    std::uint32_t v;
    // ARGB32 is a native-endian 32-bit word with alpha on top, so loading it whole and shifting
    // works on either byte order.
    std::memcpy(&v, row + std::size_t(x) * 4, 4);
    return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), std::uint8_t(v >> 24)};
}

void unpremultiply_row(const std::uint8_t* row, std::uint32_t width, std::uint8_t* dst) {
    // Opaque pixels only change byte order: do that for the whole row in one
    // branch-free pass, then redo the pixels that are not opaque.
    std::uint32_t alphas = 0xFF000000u;
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, row + std::size_t(x) * 4, 4);
        // One alpha below 255 clears a top bit for good; the colour bits start at 0 and stay
        // there.
        alphas &= v;
        dst[std::size_t(x) * 4] = std::uint8_t(v >> 16);
        dst[std::size_t(x) * 4 + 1] = std::uint8_t(v >> 8);
        dst[std::size_t(x) * 4 + 2] = std::uint8_t(v);
        dst[std::size_t(x) * 4 + 3] = std::uint8_t(v >> 24);
    }
    if (alphas == 0xFF000000u) return;
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, row + std::size_t(x) * 4, 4);
        const std::uint8_t a = std::uint8_t(v >> 24);
        if (a == 255) continue;
        std::uint8_t* out = dst + std::size_t(x) * 4;
        if (a == 0) {
            // Dividing by a zero alpha is avoided here; the alpha byte itself was written by the
            // first pass.
            out[0] = out[1] = out[2] = 0;
            continue;
        }
        const float af = float(a) / 255.0f;
        auto un = [af](std::uint8_t c) {
            // Truncates: colour 64 at alpha 128 gives 127.5, stored as 127. A colour above its
            // alpha, such as 200 at 100, gives 510 and is held at 255.
            float q = float(c) / af;
            return std::uint8_t(q < 255.0f ? q : 255.0f);
        };
        out[0] = un(std::uint8_t(v >> 16));
        out[1] = un(std::uint8_t(v >> 8));
        out[2] = un(std::uint8_t(v));
    }
}

std::vector<std::uint8_t> unpremultiply_to_rgba(const Pixmap& pixmap) {
    const std::uint32_t w = pixmap.width(), h = pixmap.height();
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    if (!pixmap.valid()) return out;
    const std::uint8_t* base = pixmap.data();
    // Stride may exceed width * 4, so source and output rows advance by different steps.
    const std::size_t stride = pixmap.stride();
    for (std::uint32_t y = 0; y < h; ++y)
        unpremultiply_row(base + std::size_t(y) * stride, w, out.data() + std::size_t(y) * w * 4);
    return out;
}

RgbaImage pixmap_to_rgba_image(const Pixmap& pixmap) {
    return RgbaImage{pixmap.width(), pixmap.height(), unpremultiply_to_rgba(pixmap)};
}

}  // namespace vantrelo
