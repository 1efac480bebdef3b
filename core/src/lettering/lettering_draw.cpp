// Shadow, depth copies, outline and fill of a lettering element, through cairo.
#include "lettering/lettering_draw.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "lettering/lettering_layout.h"
#include "vantrelo/numeric.h"

namespace vantrelo::lettering_detail {
namespace {

// cairo keeps device coordinates in 24.8 fixed point; stay well inside it.
constexpr float kMaxDeviceCoordinate = 4194304.0f;

struct Paint {
    float r = 0, g = 0, b = 0;  // 0..255
    std::uint8_t alpha = 255;
};

Paint paint_of(const RgbaColor& c, std::uint8_t alpha) {
    return {float(c.r), float(c.g), float(c.b), alpha};
}

void set_source(cairo_t* cr, const Paint& p) {
    cairo_set_source_rgba(cr, p.r / 255.0, p.g / 255.0, p.b / 255.0, p.alpha / 255.0);
}

void set_matrix(cairo_t* cr, const Affine& m, float dx, float dy) {
    const Affine moved = Affine::translate(dx, dy).then(m);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, moved.a, moved.b, moved.c, moved.d, moved.e, moved.f);
    cairo_set_matrix(cr, &cm);
}

// The path drawn at an offset in the element's own frame.
void place_path(cairo_t* cr, const Path& path, const Affine& m, float dx, float dy) {
    set_matrix(cr, m, dx, dy);
    cairo_new_path(cr);
    path.append_to(cr);
}

// Line widths are in user space: set them under the path's matrix.
void stroke(cairo_t* cr, const Paint& paint, float width) {
    set_source(cr, paint);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// False when the marks (path box grown by `reach`, in page points) fall wholly off
// the raster or too far out for the rasteriser.
bool worth_drawing(const Path::Bounds& b, float reach, const Affine& m, std::uint32_t width,
                   std::uint32_t height) {
    const std::array<PointF, 4> corners = {{{b.left - reach, b.top - reach},
                                            {b.right + reach, b.top - reach},
                                            {b.right + reach, b.bottom + reach},
                                            {b.left - reach, b.bottom + reach}}};
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const PointF& c : corners) {
        const PointF p = m.apply(c);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        if (std::fabs(p.x) > kMaxDeviceCoordinate || std::fabs(p.y) > kMaxDeviceCoordinate) return false;
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    return right >= 0 && bottom >= 0 && left <= float(width) && top <= float(height);
}

}  // namespace

Affine lettering_transform(const ComicElement& element, const Affine& base) {
    const float rotation = static_cast<float>(element.rotationDegrees);
    if (!(std::fabs(rotation) > 0.01f)) return base;
    const LetteringFrame frame = lettering_frame(element.frame);
    return Affine::rotate_about(rotation, frame.centre_x(), frame.centre_y()).then(base);
}

void draw_lettering(Pixmap& pixmap, const ComicElement& element, const GlyphSource& glyphs,
                    const Affine& base) {
    if (!pixmap.valid()) return;
    const LetteringSettings settings = lettering_settings(element);
    const std::optional<FittedLettering> fitted = layout_lettering(glyphs, element, settings);
    if (!fitted) return;

    const Affine m = lettering_transform(element, base);
    if (!m.is_finite() || !m.inverted()) return;

    const float op = settings.opacity;
    const float d = settings.depth;
    const float sw = static_cast<float>(element.strokeWidth);
    // A stroke width cairo cannot take draws no stroke at all.
    const bool strokes = sw > 0.2f && std::isfinite(2.0f * sw);
    const float reach = 40.0f + d + (strokes ? 2.0f * sw : 0.0f);
    if (!worth_drawing(fitted->bounds, reach, m, pixmap.width(), pixmap.height())) return;

    const std::uint8_t alpha = sat_u8(255.0f * op);
    const RgbaColor fill_colour = parse_hex_color(element.fillHex);
    const RgbaColor stroke_colour = parse_hex_color(element.strokeHex);
    const Paint stroke_paint = paint_of(stroke_colour, alpha);

    cairo_t* cr = cairo_create(pixmap.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, 4.0);
    const Path& path = fitted->path;

    if (element.artwork && element.artwork->shadow) {
        place_path(cr, path, m, 3.0f + 0.6f * d, 4.0f + d);
        set_source(cr, Paint{0, 0, 0, sat_u8(105.0f * op)});
        cairo_fill(cr);
    }

    // Depth copies stack from the farthest up to the letters.
    for (int j = static_cast<int>(std::ceil(d)); j >= 1; --j) {
        place_path(cr, path, m, 0.55f * float(j), float(j));
        set_source(cr, stroke_paint);
        if (strokes) {
            cairo_fill_preserve(cr);
            stroke(cr, stroke_paint, std::max(sw, 1.2f));
        } else {
            cairo_fill(cr);
        }
    }

    place_path(cr, path, m, 0, 0);
    // The fill covers the inner half of the doubled outline, leaving sw of it visible.
    if (stroke_colour.a != 0 && strokes) {
        stroke(cr, stroke_paint, 2.0f * sw);
        place_path(cr, path, m, 0, 0);
    }

    cairo_pattern_t* gradient = nullptr;
    if (element.artwork && element.artwork->gradientEndHex) {
        const Path::Bounds& b = fitted->bounds;
        // A gradient without length cannot be made: fall back to the solid fill.
        if (b.bottom > b.top) {
            const RgbaColor end = parse_hex_color(*element.artwork->gradientEndHex);
            gradient = cairo_pattern_create_linear(b.left, b.top, b.left, b.bottom);
            cairo_pattern_add_color_stop_rgba(gradient, 0, fill_colour.r / 255.0, fill_colour.g / 255.0,
                                              fill_colour.b / 255.0, alpha / 255.0);
            cairo_pattern_add_color_stop_rgba(gradient, 1, end.r / 255.0, end.g / 255.0, end.b / 255.0,
                                              alpha / 255.0);
            cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
            if (cairo_pattern_status(gradient) != CAIRO_STATUS_SUCCESS) {
                cairo_pattern_destroy(gradient);
                gradient = nullptr;
            }
        }
    }
    if (gradient) {
        cairo_set_source(cr, gradient);
        cairo_pattern_destroy(gradient);
    } else {
        set_source(cr, paint_of(fill_colour, alpha));
    }
    cairo_fill(cr);
    cairo_destroy(cr);
}

}  // namespace vantrelo::lettering_detail
