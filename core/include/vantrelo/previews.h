// The editor's off-screen renders: page thumbnails for the page list, page
// backgrounds and single-element previews for the canvas. Each returns
// straight RGBA, or nothing when its raster cannot be created.
#pragma once

#include <cstdint>
#include <optional>

#include "vantrelo/model.h"
#include "vantrelo/raster.h"

namespace vantrelo {

class RenderFonts;

// The whole page with its long side near `long_side` pixels (a whole DPI of at least 12).
std::optional<RgbaImage> render_page_thumbnail(const ComicPage& page, std::uint32_t long_side,
                                               const RenderFonts& fonts);

// One element alone on a transparent raster, its frame placed `margin` page
// units from the top-left corner and everything scaled by zoom (0.4 .. 2.5).
std::optional<RgbaImage> render_element_preview(const ComicElement& element, const RenderFonts& fonts,
                                                float zoom, float margin);

// Background colour, gradient and texture of the page at `dpi` (opaque).
std::optional<RgbaImage> render_page_background(const ComicPage& page, std::uint32_t dpi);

}  // namespace vantrelo
