// The editor's renders: page thumbnails, page backgrounds and element previews.
#include "vantrelo/previews.h"

#include <cmath>

#include "vantrelo/numeric.h"
#include "vantrelo/render.h"

namespace vantrelo {

// The size is approximate because the DPI is whole: a long side of 200 for a 792-point page gives
// 18 DPI and 198 pixels. The floor of 12 DPI can make large pages exceed long_side.
std::optional<RgbaImage> render_page_thumbnail(const ComicPage& page, std::uint32_t long_side,
                                               const RenderFonts& fonts) {
    const float m = float(std::fmax(std::fmax(page.width, page.height), 1.0));
    const float dpi = std::fmax(round_half_away(float(long_side) / m * 72.0f), 12.0f);
    auto pixmap = render_page_pixmap(page, sat_u32(dpi), fonts);
    if (!pixmap) return std::nullopt;
    return pixmap_to_rgba_image(*pixmap);
}

// Needs no fonts, as it paints the background alone. At 144 DPI the scale is 2 pixels per point.
std::optional<RgbaImage> render_page_background(const ComicPage& page, std::uint32_t dpi) {
    const float scale = float(dpi) / 72.0f;
    auto pixmap = Pixmap::create(page_raster_side(page.width, scale), page_raster_side(page.height, scale));
    if (!pixmap) return std::nullopt;
    paint_page_background(*pixmap, page, scale);
    return pixmap_to_rgba_image(*pixmap);
}

std::optional<RgbaImage> render_element_preview(const ComicElement& element, const RenderFonts& fonts,
                                                float zoom, float margin) {
    const float z = clampf(zoom, 0.4f, 2.5f);
    const std::uint64_t border = sat_u32(std::ceil(margin * z));
    auto side = [&](double frame_side) {
        const std::uint64_t inner = sat_u32(round_half_away(float(frame_side) * z));
        // A side of 100 at zoom 1.5 with margin 8 gives 150 + 12 + 12 = 174 pixels. The sum stays
        // in 64 bits so that the limit is tested before narrowing.
        return std::max<std::uint64_t>(sat_add(inner, sat_add(border, border)), 16);
    };
    const std::uint64_t width = side(element.frame.size.width), height = side(element.frame.size.height);
    if (width > kMaxRasterSide || height > kMaxRasterSide) return std::nullopt;
    auto pixmap = Pixmap::create(std::uint32_t(width), std::uint32_t(height));
    if (!pixmap) return std::nullopt;
    ComicElement copy = element;
    // Moving the copy to the margin puts its frame just inside the border, wherever the element
    // sits on its page.
    copy.frame.origin = {double(margin), double(margin)};
    render_element(*pixmap, copy, Affine::scale(z, z), z, fonts);
    return pixmap_to_rgba_image(*pixmap);
}

}  // namespace vantrelo
