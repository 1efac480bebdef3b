// The element renderer's shape operations: rounded rectangles, styled strokes
// and the solid or gradient fill of an element's shape.
#include <cmath>

#include "render/paint.h"
#include "vantrelo/numeric.h"
#include "vantrelo/render.h"

namespace vantrelo {

// Traces the outline from the top edge round by way of the right side, one line and one curve per
// corner. The far edges x + w and y + h are tested as well as the inputs, because two finite
// floats can still overflow when added. Zero and negative sizes give nullopt, not an empty path.
std::optional<Path> rounded_rect_path(float x, float y, float w, float h, float radius) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) || !(w > 0.0f) ||
        !(h > 0.0f) || !std::isfinite(x + w) || !std::isfinite(y + h)) {
        return std::nullopt;
    }
    // A NaN radius counts as no rounding (fmin would otherwise pick the largest).
    const float r =
        std::isnan(radius) ? 0.0f : std::fmax(std::fmin(std::fmin(radius, w / 2.0f), h / 2.0f), 0.0f);
    Path p;
    // r is at most half the shorter side, so opposite corners can't cross: 30 on a 40 by 100 box
    // becomes 20. At 0.5 or less, which includes a negative radius raised to 0, the corners stay
    // square.
    if (r > 0.5f) {
        // Handle length that makes a cubic follow a quarter circle closely; about 5.52 for r = 10.
        const float k = 0.5522848f * r;
        p.move_to(x + r, y);
        p.line_to(x + w - r, y);
        p.cubic_to(x + w - r + k, y, x + w, y + r - k, x + w, y + r);
        p.line_to(x + w, y + h - r);
        p.cubic_to(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
        p.line_to(x + r, y + h);
        p.cubic_to(x + r - k, y + h, x, y + h - r + k, x, y + h - r);
        p.line_to(x, y + r);
        p.cubic_to(x, y + r - k, x + r - k, y, x + r, y);
        p.close();
    } else {
        p.add_rect(x, y, w, h);
    }
    return p;
}

// Lengths alternate between drawn and skipped, and an empty list means a solid line. Rough at
// width 4 gives 12 drawn and 3.2 skipped; the fmax floors stop the pattern collapsing at hairline
// widths.
std::vector<float> stroke_dash_intervals(StrokeStyle style, float width) {
    switch (style) {
        case StrokeStyle::Rough:
        case StrokeStyle::Marker:
        case StrokeStyle::Brush:
            return {std::fmax(width, 2.0f) * 3.0f, std::fmax(width, 1.0f) * 0.8f};
        case StrokeStyle::Dashed:
            return {10.0f, 6.0f};
        // The round caps set in stroke_path_styled add half the width to both ends of the dash. At
        // width 4 the 1.5 dash shows as 5.5 and the 8.8 gap as 4.8.
        case StrokeStyle::Dotted:
            return {1.5f, std::fmax(width, 2.0f) * 2.2f};
        case StrokeStyle::DoubleLine:
            return {18.0f, 3.0f, 2.0f, 3.0f};
        case StrokeStyle::Clean:
        case StrokeStyle::DryBrush:
        case StrokeStyle::Scratch:
        case StrokeStyle::Pencil:
        case StrokeStyle::Ink:
            break;
    }
    return {};
}

void stroke_path_styled(Pixmap& pixmap, const Path& path, RgbaColor colour, float opacity, float width,
                        StrokeStyle style, const Affine& transform) {
    paint::Context ctx(pixmap);
    const std::vector<float> dashes = stroke_dash_intervals(style, width);
    paint::StrokeOptions pen;
    pen.width = width;
    pen.cap = style == StrokeStyle::Dotted ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT;
    pen.join = CAIRO_LINE_JOIN_ROUND;
    pen.miter_limit = 4.0f;
    pen.dashes = dashes;
    paint::stroke_path(ctx, path, colour, paint::scaled_alpha(float(colour.a), opacity), transform, pen);
}

void fill_element_shape(Pixmap& pixmap, const Path& path, const ComicElement& element, float opacity,
                        const Affine& transform) {
    paint::Context ctx(pixmap);
    if (!ctx.ok()) return;
    const RgbaColor fill = parse_hex_color(element.fillHex);
    const std::uint8_t fill_alpha = paint::scaled_alpha(float(fill.a), opacity);
    const bool has_gradient = element.artwork && element.artwork->gradientEndHex;
    if (!has_gradient) {
        paint::fill_path(ctx, path, fill, fill_alpha, transform);
        return;
    }
    const RgbaColor end = parse_hex_color(*element.artwork->gradientEndHex);
    const std::uint8_t end_alpha = paint::scaled_alpha(float(end.a), opacity);
    const auto b = path.bounds();
    // The gradient runs straight down the path's bounds. Without bounds, or when the gradient call
    // returns false, the shape gets its start colour as a solid fill.
    if (!b || !paint::fill_linear_gradient(ctx, path, {b->left, b->top}, {b->left, b->bottom}, fill,
                                           fill_alpha, end, end_alpha, transform)) {
        paint::fill_path(ctx, path, fill, fill_alpha, transform);
    }
}

}  // namespace vantrelo
