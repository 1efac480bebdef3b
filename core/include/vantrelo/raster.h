// Pixel buffers: the premultiplied raster that rendering paints into, and the
// straight RGBA image in which pixels leave the library.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace vantrelo {

// Straight (not premultiplied) 8-bit RGBA, row after row from the top.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // 4 * width * height bytes: R, G, B, A

    bool operator==(const RgbaImage&) const = default;
};

// Limits every raster obeys, so that no document can exhaust memory.
inline constexpr std::uint32_t kMaxRasterSide = 32767;
inline constexpr std::uint64_t kMaxRasterPixels = std::uint64_t(1) << 28;

// A premultiplied ARGB32 raster over a cairo image surface. In memory each
// pixel is B, G, R, A on little-endian machines. Created fully transparent.
// Movable, not copyable.
class Pixmap {
  public:
    // Fails with "Pixmap alloc failed" for a zero side, a side over 32767,
    // more than 2^28 pixels, or when cairo cannot allocate the surface.
    static std::expected<Pixmap, std::string> create(std::uint32_t width, std::uint32_t height);

    Pixmap() = default;
    Pixmap(Pixmap&& other) noexcept;
    Pixmap& operator=(Pixmap&& other) noexcept;
    Pixmap(const Pixmap&) = delete;
    Pixmap& operator=(const Pixmap&) = delete;
    ~Pixmap();

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    bool valid() const { return surface_ != nullptr; }
    cairo_surface_t* surface() const { return surface_; }

    // Direct pixel access: data() flushes pending cairo drawing first;
    // call mark_dirty() after writing pixels so cairo sees them.
    std::uint8_t* data();
    const std::uint8_t* data() const;
    std::size_t stride() const;
    void mark_dirty();

    // Premultiplied pixel at (x, y) as R, G, B, A bytes (for tests and probes).
    struct Premultiplied {
        std::uint8_t r, g, b, a;
        bool operator==(const Premultiplied&) const = default;
    };
    Premultiplied pixel(std::uint32_t x, std::uint32_t y) const;

  private:
    cairo_surface_t* surface_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

// Straight RGBA bytes of a raster: alpha 0 gives 0,0,0,0; alpha 255 keeps the
// colour; otherwise each colour byte is trunc(min(c / (alpha / 255), 255)) in float.
std::vector<std::uint8_t> unpremultiply_to_rgba(const Pixmap& pixmap);
// The same rule for one row of `width` pixels (raster memory in, RGBA bytes out).
void unpremultiply_row(const std::uint8_t* row, std::uint32_t width, std::uint8_t* rgba_out);
RgbaImage pixmap_to_rgba_image(const Pixmap& pixmap);

}  // namespace vantrelo
