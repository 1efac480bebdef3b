// Shadow, depth copies, outline and fill of a lettering element, through cairo.
#include "lettering/lettering_draw.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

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

// A box in device pixels.
struct DeviceBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// The device box of a path box grown by `reach` (page points) under `m`; none
// when it is not finite or too far out for the rasteriser.
std::optional<DeviceBox> device_box(const Path::Bounds& b, float reach, const Affine& m) {
    const std::array<PointF, 4> corners = {{{b.left - reach, b.top - reach},
                                            {b.right + reach, b.top - reach},
                                            {b.right + reach, b.bottom + reach},
                                            {b.left - reach, b.bottom + reach}}};
    DeviceBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const PointF& c : corners) {
        const PointF p = m.apply(c);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        if (std::fabs(p.x) > kMaxDeviceCoordinate || std::fabs(p.y) > kMaxDeviceCoordinate)
            return std::nullopt;
        box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// cairo's scan converter slows down faster than linearly with the stroke pieces that
// cross one row: a long text stroked wide in one call can take minutes. Strokes
// are therefore made from batches of this many contours.
constexpr std::size_t kContoursPerStroke = 4;

// The path cut into runs of at most kContoursPerStroke contours, in order (so
// each run covers neighbouring glyphs).
std::vector<Path> stroke_batches(const Path& path) {
    std::vector<Path> batches;
    std::size_t contours = 0, i = 0;
    const std::vector<PointF>& pts = path.points();
    for (PathVerb v : path.verbs()) {
        if (v == PathVerb::Move && contours++ % kContoursPerStroke == 0) batches.emplace_back();
        if (batches.empty()) batches.emplace_back();
        Path& b = batches.back();
        switch (v) {
            case PathVerb::Move:
                b.move_to(pts[i].x, pts[i].y);
                i += 1;
                break;
            case PathVerb::Line:
                b.line_to(pts[i].x, pts[i].y);
                i += 1;
                break;
            case PathVerb::Quad:
                b.quad_to(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
                i += 2;
                break;
            case PathVerb::Cubic:
                b.cubic_to(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
                i += 3;
                break;
            case PathVerb::Close:
                b.close();
                break;
        }
    }
    return batches;
}

// Closed contours stroked with round joins cover every point within half the
// width of the path. When that reaches across the target and the path's box
// together, the stroke covers the whole target and a paint does the same work
// at once (an absurd width would otherwise rasterise huge pieces per contour).
bool stroke_covers_target(cairo_t* cr, const Path::Bounds& bounds, const Affine& moved, float width) {
    const std::optional<DeviceBox> box = device_box(bounds, 0, moved);
    if (!box) return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    const double across = std::hypot(std::max(x2, double(box->right)) - std::min(x1, double(box->left)),
                                     std::max(y2, double(box->bottom)) - std::min(y1, double(box->top)));
    // The least stretch of the transform: the half width in pixels is at least this much.
    const double a = moved.a, b = moved.b, c = moved.c, d = moved.d;
    const double sum = a * a + b * b + c * c + d * d, det = a * d - b * c;
    const double least =
        std::sqrt(std::max(0.0, (sum - std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2));
    return least * width / 2 >= across + 1;
}

// Strokes the path at an offset in the element's own frame. Several batches are
// stroked opaque into a group that is then laid down at the paint's alpha, so
// that where batches meet nothing is painted twice.
void stroke(cairo_t* cr, const std::vector<Path>& batches, const Path::Bounds& bounds, const Affine& m,
            float dx, float dy, const Paint& paint, float width) {
    if (stroke_covers_target(cr, bounds, Affine::translate(dx, dy).then(m), width)) {
        set_source(cr, paint);
        cairo_paint(cr);
        return;
    }
    if (batches.size() == 1) {
        place_path(cr, batches.front(), m, dx, dy);
        set_source(cr, paint);
        // Line widths are in user space: set them under the path's matrix.
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        return;
    }
    // The group only needs the stroke's own pixels.
    cairo_save(cr);
    if (const std::optional<DeviceBox> box = device_box(bounds, width, Affine::translate(dx, dy).then(m))) {
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, std::floor(box->left) - 1, std::floor(box->top) - 1,
                        std::ceil(box->right - box->left) + 3, std::ceil(box->bottom - box->top) + 3);
        cairo_clip(cr);
    }
    cairo_push_group(cr);
    for (const Path& batch : batches) {
        place_path(cr, batch, m, dx, dy);
        set_source(cr, Paint{paint.r, paint.g, paint.b, 255});
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, paint.alpha / 255.0);
    cairo_restore(cr);
}

// False when the marks fall wholly off the raster or too far out for the rasteriser.
bool worth_drawing(const Path::Bounds& b, float reach, const Affine& m, std::uint32_t width,
                   std::uint32_t height) {
    const std::optional<DeviceBox> box = device_box(b, reach, m);
    return box && box->right >= 0 && box->bottom >= 0 && box->left <= float(width) &&
           box->top <= float(height);
}

// One depth copy as drawn: filled, then stroked when `strokes`.
struct CopyStyle {
    Paint paint;
    bool strokes = false;
    float width = 0;  // of the copy strokes
};

void draw_copy(cairo_t* cr, const Path& path, const std::vector<Path>& batches, const Path::Bounds& bounds,
               const Affine& m, float dx, float dy, const CopyStyle& style) {
    place_path(cr, path, m, dx, dy);
    set_source(cr, style.paint);
    cairo_fill(cr);
    if (style.strokes) stroke(cr, batches, bounds, m, dx, dy, style.paint, style.width);
}

// Larger copy images are not cached (memory); the copies are then drawn one by one.
constexpr double kMaxCopyPixels = 1 << 26;

// Every depth copy is the same marks moved by a multiple of one device offset,
// so the copy is rasterised once into an image (as it would land on a clear
// raster) and laid down at each offset, farthest first. That keeps a deep,
// stroked lettering from costing a full stroke per copy. False when the image
// cannot be made; nothing is drawn then.
bool draw_cached_copies(cairo_t* cr, const Path& path, const std::vector<Path>& batches, const Affine& m,
                        int copies, const CopyStyle& style, const Path::Bounds& bounds, std::uint32_t width,
                        std::uint32_t height) {
    const PointF origin = m.apply({0, 0});
    const PointF step = m.apply({0.55f, 1.0f});
    const float step_x = step.x - origin.x, step_y = step.y - origin.y;
    const std::optional<DeviceBox> marks = device_box(bounds, style.strokes ? style.width : 0.0f, m);
    if (!marks) return false;
    // Only the part of the copy that some offset brings onto the raster matters.
    const float far_x = std::fabs(step_x) * float(copies) + 1, far_y = std::fabs(step_y) * float(copies) + 1;
    const float left = std::floor(std::max(marks->left - 2, -far_x));
    const float top = std::floor(std::max(marks->top - 2, -far_y));
    const float right = std::ceil(std::min(marks->right + 2, float(width) + far_x));
    const float bottom = std::ceil(std::min(marks->bottom + 2, float(height) + far_y));
    if (!(right > left) || !(bottom > top)) return true;  // never on the raster
    if (double(right - left) * double(bottom - top) > kMaxCopyPixels) return false;

    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(right - left), int(bottom - top));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_t* icr = cairo_create(image);
    cairo_set_operator(icr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(icr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_cap(icr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(icr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(icr, 4.0);
    draw_copy(icr, path, batches, bounds, m.then(Affine::translate(-left, -top)), 0, 0, style);
    const bool ok = cairo_status(icr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(icr);
    if (ok) {
        cairo_identity_matrix(cr);
        for (int j = copies; j >= 1; --j) {
            cairo_set_source_surface(cr, image, left + step_x * float(j), top + step_y * float(j));
            cairo_paint(cr);
        }
    }
    cairo_surface_destroy(image);
    return ok;
}

}  // namespace

Affine lettering_transform(const ComicElement& element, const Affine& base) {
    const float rotation = static_cast<float>(element.rotationDegrees);
    if (!(std::fabs(rotation) > 0.01f)) return base;
    const LetteringFrame frame = lettering_frame(element.frame);
    return Affine::rotate_about(rotation, frame.centre_x(), frame.centre_y()).then(base);
}

void draw_lettering(Pixmap& pixmap, const ComicElement& element, const GlyphSource& glyphs,
                    const Affine& base, CopyDrawing copy_drawing) {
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
    const std::vector<Path> batches = strokes ? stroke_batches(path) : std::vector<Path>{};
    const int copies = static_cast<int>(std::ceil(d));
    const CopyStyle copy_style{stroke_paint, strokes, std::max(sw, 1.2f)};
    if (copies < 2 || copy_drawing != CopyDrawing::Cached ||
        !draw_cached_copies(cr, path, batches, m, copies, copy_style, fitted->bounds, pixmap.width(),
                            pixmap.height())) {
        for (int j = copies; j >= 1; --j)
            draw_copy(cr, path, batches, fitted->bounds, m, 0.55f * float(j), float(j), copy_style);
    }

    // The fill covers the inner half of the doubled outline, leaving sw of it visible.
    if (stroke_colour.a != 0 && strokes)
        stroke(cr, batches, fitted->bounds, m, 0, 0, stroke_paint, 2.0f * sw);
    place_path(cr, path, m, 0, 0);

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
