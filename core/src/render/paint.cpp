#include "render/paint.h"

#include <cmath>
#include <vector>

#include "vantrelo/numeric.h"

namespace vantrelo::paint {

namespace {

// cairo rasterises in 24.8 fixed point; beyond this many pixels coordinates wrap.
constexpr float kMaxDeviceCoordinate = 4.0e6f;

bool usable_dashes(std::span<const float> dashes) {
    if (dashes.empty()) return false;
    double sum = 0;
    for (float d : dashes) {
        if (!std::isfinite(d) || d < 0.0f) return false;
        sum += d;
    }
    return sum > 0.0;
}

}  // namespace

Context::Context(Pixmap& pixmap) {
    if (!pixmap.valid()) return;
    cr_ = cairo_create(pixmap.surface());
    width_ = int(pixmap.width());
    height_ = int(pixmap.height());
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

Context::~Context() {
    if (cr_) cairo_destroy(cr_);
}

bool set_transform(cairo_t* cr, const Affine& t) {
    if (!t.is_finite()) return false;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.e, t.f);
    cairo_matrix_t inv = m;
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return false;
    cairo_set_matrix(cr, &m);
    return true;
}

void set_colour(cairo_t* cr, RgbaColor colour, std::uint8_t alpha) {
    cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, alpha / 255.0);
}

std::uint8_t scaled_alpha(float base_alpha, float factor) {
    return sat_u8(base_alpha * factor);
}

float max_stretch(const Affine& t) {
    return std::sqrt(std::fmax(t.a * t.a + t.b * t.b, t.c * t.c + t.d * t.d));
}

bool mark_visible(const Path& path, const Affine& t, float grow, int width, int height) {
    if (path.empty() || !std::isfinite(grow)) return false;
    bool first = true;
    float left = 0, top = 0, right = 0, bottom = 0;
    for (const PointF& p : path.points()) {
        const PointF q = t.apply(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        if (std::fabs(q.x) > kMaxDeviceCoordinate || std::fabs(q.y) > kMaxDeviceCoordinate) return false;
        if (first) {
            left = right = q.x;
            top = bottom = q.y;
            first = false;
        } else {
            left = std::fmin(left, q.x);
            right = std::fmax(right, q.x);
            top = std::fmin(top, q.y);
            bottom = std::fmax(bottom, q.y);
        }
    }
    return right + grow >= 0.0f && bottom + grow >= 0.0f && left - grow <= float(width) &&
           top - grow <= float(height);
}

void fill_path(const Context& ctx, const Path& path, RgbaColor colour, std::uint8_t alpha, const Affine& t) {
    if (!ctx.ok() || alpha == 0) return;
    if (!mark_visible(path, t, 1.0f, ctx.width(), ctx.height())) return;
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    if (set_transform(cr, t)) {
        cairo_new_path(cr);
        path.append_to(cr);
        set_colour(cr, colour, alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

bool fill_linear_gradient(const Context& ctx, const Path& path, PointF p0, PointF p1, RgbaColor c0,
                          std::uint8_t a0, RgbaColor c1, std::uint8_t a1, const Affine& t) {
    if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p1.x) || !std::isfinite(p1.y))
        return false;
    if (p0 == p1) return false;
    if (!ctx.ok()) return true;
    if ((a0 == 0 && a1 == 0) || !mark_visible(path, t, 1.0f, ctx.width(), ctx.height())) return true;
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    if (set_transform(cr, t)) {
        cairo_pattern_t* g = cairo_pattern_create_linear(p0.x, p0.y, p1.x, p1.y);
        cairo_pattern_add_color_stop_rgba(g, 0.0, c0.r / 255.0, c0.g / 255.0, c0.b / 255.0, a0 / 255.0);
        cairo_pattern_add_color_stop_rgba(g, 1.0, c1.r / 255.0, c1.g / 255.0, c1.b / 255.0, a1 / 255.0);
        cairo_pattern_set_extend(g, CAIRO_EXTEND_PAD);
        if (cairo_pattern_status(g) == CAIRO_STATUS_SUCCESS) {
            cairo_new_path(cr);
            path.append_to(cr);
            cairo_set_source(cr, g);
            cairo_fill(cr);
        }
        cairo_pattern_destroy(g);
    }
    cairo_restore(cr);
    return true;
}

void stroke_path(const Context& ctx, const Path& path, RgbaColor colour, std::uint8_t alpha, const Affine& t,
                 const StrokeOptions& pen) {
    if (!ctx.ok() || alpha == 0) return;
    if (!std::isfinite(pen.width) || !(pen.width > 0.0f)) return;
    // Miter joins may reach miter_limit * width / 2 beyond the path.
    const float reach = pen.width * std::fmax(pen.miter_limit, 1.0f) * max_stretch(t) + 2.0f;
    if (!mark_visible(path, t, reach, ctx.width(), ctx.height())) return;
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    if (set_transform(cr, t)) {
        cairo_new_path(cr);
        path.append_to(cr);
        set_colour(cr, colour, alpha);
        cairo_set_line_width(cr, pen.width);
        cairo_set_line_cap(cr, pen.cap);
        cairo_set_line_join(cr, pen.join);
        cairo_set_miter_limit(cr, std::isfinite(pen.miter_limit) ? pen.miter_limit : 4.0);
        if (usable_dashes(pen.dashes)) {
            std::vector<double> d(pen.dashes.begin(), pen.dashes.end());
            cairo_set_dash(cr, d.data(), int(d.size()), 0.0);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

bool clip_to_path(cairo_t* cr, const Path& path, const Affine& t) {
    if (path.empty() || !path.is_finite()) return false;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    if (!set_transform(cr, t)) return false;
    cairo_new_path(cr);
    path.append_to(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    cairo_set_matrix(cr, &saved);
    return true;
}

}  // namespace vantrelo::paint
