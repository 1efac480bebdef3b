/*
 * Renders an SVG held in memory to a cairo image that fits a given box. draw_svg parses the bytes,
 * asks intrinsic_size for the document's size, derives one scale for both axes and draws at that
 * scale. The returned SvgRaster owns the surface, and its rows are read through row and stride.
 */
#include "svg_drawing.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "vantrelo/numeric.h"

namespace vantrelo::svg_worker {
namespace {

struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct CairoDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

constexpr double kSvgDpi = 96.0;

// The document's own size in pixels: width and height when both are absolute
// lengths, else the viewBox. Nothing when the document gives neither.
std::optional<std::pair<double, double>> intrinsic_size(RsvgHandle* handle) {
    double w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && std::isfinite(w) && std::isfinite(h)) {
        return std::pair{w, h};
    }
    gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewbox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height, &has_viewbox,
                                         &viewbox);
    if (has_viewbox && std::isfinite(viewbox.width) && std::isfinite(viewbox.height) && viewbox.width > 0 &&
        viewbox.height > 0) {
        return std::pair{viewbox.width, viewbox.height};
    }
    return std::nullopt;
}

}  // namespace

std::size_t SvgRaster::stride() const {
    return std::size_t(cairo_image_surface_get_stride(surface.get()));
}

const std::uint8_t* SvgRaster::row(std::uint32_t y) const {
    // y must be below height, as nothing checks it. Rows lie stride() bytes apart, which may be
    // more than width * 4.
    return cairo_image_surface_get_data(surface.get()) + std::size_t(y) * stride();
}

std::optional<SvgRaster> draw_svg(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                  std::uint32_t box_height) {
    if (bytes.empty()) return std::nullopt;
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(bytes.data()), gsize(bytes.size()), &error));
    if (error) g_error_free(error);
    // An error comes with a null handle, so past this line error is null again, as the render call
    // needs it.
    if (!handle) return std::nullopt;
    // Set before the size is asked for, because lengths such as mm or pt turn into pixels through
    // it.
    rsvg_handle_set_dpi(handle.get(), kSvgDpi);

    const auto size = intrinsic_size(handle.get());
    if (!size) return std::nullopt;
    const auto [w, h] = *size;
    // A 200 x 100 document in a 50 x 50 box gives min(0.25, 0.5) = 0.25, so 50 x 25. The floor of
    // 1.0 avoids dividing by zero.
    const double g = std::min(double(box_width) / std::max(w, 1.0), double(box_height) / std::max(h, 1.0));
    // A very thin side can round to 0, so at least one pixel is kept.
    const std::uint32_t pw = std::max(1u, sat_u32(round_half_away(w * g)));
    const std::uint32_t ph = std::max(1u, sat_u32(round_half_away(h * g)));
    if (pw > box_width || ph > box_height) return std::nullopt;

    SvgRaster raster{pw, ph,
                     std::unique_ptr<cairo_surface_t, SurfaceDestroy>(
                         cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph)))};
    // cairo reports failure through the surface's status, not through a null pointer.
    if (cairo_surface_status(raster.surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    {
        std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(raster.surface.get()));
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        cairo_scale(cr.get(), g, g);
        // In document units; the scale set on the context turns them into pixels.
        const RsvgRectangle viewport{0, 0, w, h};
        // A document that fails part way keeps what it drew, as viewers do.
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error) && error) {
            g_error_free(error);
        }
    }
    // Pending drawing must reach the pixel memory before row reads it directly.
    cairo_surface_flush(raster.surface.get());
    return raster;
}

}  // namespace vantrelo::svg_worker
