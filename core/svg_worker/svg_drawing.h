// SVG art drawn through librsvg, always from memory with no base file: librsvg
// then refuses every reference except data: URLs, so a document can never make
// the program read a file or fetch a URL. Only the SVG worker process calls
// this (and benchmarks comparing with it), since librsvg cannot be trusted
// with hostile input inside the editor.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace vantrelo::svg_worker {

struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// A drawing as cairo left it: premultiplied ARGB32.
struct SvgRaster {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface;

    std::size_t stride() const;
    const std::uint8_t* row(std::uint32_t y) const;
};

// The bytes fitted into the box (each side already within 16..8192), aspect
// kept, at 96 DPI. Nothing when they do not parse, give no size, or no raster
// can be made.
std::optional<SvgRaster> draw_svg(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                  std::uint32_t box_height);

}  // namespace vantrelo::svg_worker
