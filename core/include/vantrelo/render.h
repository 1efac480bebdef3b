// Off-screen drawing of pages and elements into premultiplied rasters: the
// page background and its textures, balloon bridges, and every element kind
// with its shadow, fill, photo, pattern, stroke, tails and text.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vantrelo/artwork.h"
#include "vantrelo/model.h"
#include "vantrelo/path.h"
#include "vantrelo/raster.h"

namespace vantrelo {

class RenderFonts;

// ---------------------------------------------------------------------------
// Pages

// Pixel size of a page side at scale s: round(s * side) in 32-bit float,
// halves away from zero, saturated to u32, at least 24.
std::uint32_t page_raster_side(double side_points, float scale);

// The whole page at `dpi`: background, texture, bridges and every element from
// bottom to top. Fails with "Pixmap alloc failed" when the raster is too large.
std::expected<Pixmap, std::string> render_page_pixmap(const ComicPage& page, std::uint32_t dpi,
                                                      const RenderFonts& fonts);

// Background colour (always opaque), optional gradient and texture of the page
// into a raster the caller made, at `scale` pixels per point.
void paint_page_background(Pixmap& pixmap, const ComicPage& page, float scale);

// One connector between chained balloons under a pure scale.
void draw_balloon_bridge(Pixmap& pixmap, const BalloonBridge& bridge, float scale);

// ---------------------------------------------------------------------------
// Elements

// Draws one element. `base` maps page points to pixels (a pure scale by
// `scale` for both callers); photos and text are placed at page coordinates
// times `scale`, so callers offset an element by moving its frame.
void render_element(Pixmap& pixmap, const ComicElement& element, const Affine& base, float scale,
                    const RenderFonts& fonts);

// A rectangle with quarter-circle corners of min(radius, w/2, h/2); a plain
// rectangle for radii up to 0.5; none when w or h is not positive and finite.
std::optional<Path> rounded_rect_path(float x, float y, float w, float h, float radius);

// Strokes `path` with the dash pattern of `style` (intervals in path units),
// alpha = colour alpha x opacity.
void stroke_path_styled(Pixmap& pixmap, const Path& path, RgbaColor colour, float opacity, float width,
                        StrokeStyle style, const Affine& transform);

// The dash intervals of a style at a stroke width; empty for a solid line.
std::vector<float> stroke_dash_intervals(StrokeStyle style, float width);

// Fills `path` with the element's fill colour, or with its vertical artwork
// gradient (top to bottom of the path's bounds), alphas multiplied by opacity.
void fill_element_shape(Pixmap& pixmap, const Path& path, const ComicElement& element, float opacity,
                        const Affine& transform);

// An anti-aliased clip over the whole raster: the inside of `path` under `transform`.
struct ClipMask {
    Path path;
    Affine transform;
};

// None when the path or the transform cannot be used (non-finite, not invertible, empty).
std::optional<ClipMask> make_clip_mask(const Path& path, const Affine& transform);

// Draws `image` into the box (x, y, w, h) in pixels, fitted (fit) or filling
// it, scaled by max(scale, 0.1), moved by the offsets and turned by `rotation`
// degrees about the pivot; bilinear, opacity 1, through `mask` when given.
void draw_photo_fitted(Pixmap& pixmap, const RgbaImage& image, float x, float y, float w, float h, bool fit,
                       float scale, float offset_x, float offset_y, float rotation, float pivot_x,
                       float pivot_y, const ClipMask* mask);

}  // namespace vantrelo
