/*
 * Builds the repeating marks of a pattern for just the part of an element that the raster can
 * show, then draws them inside the element's outline. draw_fill_pattern maps the raster back
 * through the transform, pays for the clip, gets the marks from fill_pattern_path and fills or
 * strokes them. Both lower the caller's units_left, so later calls with the same counter get what
 * remains. The clip is paid first because the marks stop on what it leaves.
 */
#include "render/patterns.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "render/paint.h"
#include "vantrelo/numeric.h"

namespace vantrelo::render_detail {

namespace {

// Indices i >= 0 of start + step * i that lie in [lo, hi] and at most `limit`.
struct Span {
    // With last below first, an empty span makes the loops run zero times.
    std::int64_t first = 0;
    std::int64_t last = -1;
};

// Solves for the indices directly, so marks before the visible range cost no loop passes. With
// start 4, step 11, limit 100 and the range 30 to 60, first is ceil(26 / 11) = 3 and last is
// floor(56 / 11) = 5: marks at 37, 48 and 59.
Span grid_span(float start, float step, float limit, float lo, float hi) {
    Span s;
    const double top = std::fmin(double(limit), double(hi));
    const double first = std::fmax(0.0, std::ceil((double(lo) - start) / step));
    const double last = std::floor((top - start) / step);
    // The negated comparison also turns a NaN end into an empty span.
    if (!std::isfinite(start) || !(last >= first)) return s;
    s.first = std::int64_t(std::fmin(first, 1e15));
    s.last = std::int64_t(std::fmin(last, 1e15));
    return s;
}

// Page-point bounds of the raster as the element transform sees it.
std::optional<Path::Bounds> visible_bounds(const Affine& transform, int width, int height) {
    const auto inverse = transform.inverted();
    if (!inverse) return std::nullopt;
    Path corners;
    corners.add_rect(0.0f, 0.0f, float(width), float(height));
    // Under a rotation this upright box is larger than the area that shows, so some hidden marks
    // may be kept but no visible one is lost.
    const auto b = corners.transformed(*inverse).bounds();
    if (!b || !std::isfinite(b->left) || !std::isfinite(b->top) || !std::isfinite(b->right) ||
        !std::isfinite(b->bottom))
        return std::nullopt;
    return b;
}

// Takes the cost of marks from the page's units; false when they do not suffice.
struct Units {
    std::int64_t& left;
    float stretch;
    bool take(std::int64_t cost) {
        if (left < cost) return false;
        left -= cost;
        return true;
    }
    // 250 points at stretch 4 are 1,000 pixels and cost 1 + 10 = 11 units. A length that is not
    // finite is priced at 1e15, beyond a page's whole budget.
    bool take_line(float length) {
        const double px = double(length) * stretch / 100.0;
        return take(1 + std::int64_t(std::fmin(std::isfinite(px) ? px : 1e15, 1e15)));
    }
};

}  // namespace

// In the loop conditions the take comes last, so units are spent only on a mark that is then
// added. When they run out, the marks made so far are still returned.
PatternPath fill_pattern_path(FillPattern pattern, const ElementBox& box, const Path::Bounds& visible,
                              float stretch, std::int64_t& units_left) {
    PatternPath out;
    const float x = box.x, y = box.y, w = box.w, h = box.h;
    std::int64_t marks = 0;
    Units units{units_left, stretch};
    switch (pattern) {
        case FillPattern::None:
            break;
        case FillPattern::Halftone: {
            out.filled = true;
            const float r = 2.0f;
            const Span rows = grid_span(y + 4.0f, 11.0f, y + h, visible.top - r, visible.bottom + r);
            // Rows themselves are free, so the shared counter is tested here too; otherwise the
            // remaining rows would be walked with nothing left to spend.
            for (std::int64_t row = rows.first;
                 row <= rows.last && marks < kMaxPatternMarks && units_left > 0; ++row) {
                const float cy = y + 4.0f + 11.0f * float(row);
                // Odd rows shift by half a step. Parity follows the row's index in the whole box,
                // not the first visible row, so dots stay put when another part shows.
                const float x0 = row % 2 == 0 ? x + 4.0f : x + 9.5f;
                const Span cols = grid_span(x0, 11.0f, x + w, visible.left - r, visible.right + r);
                for (std::int64_t col = cols.first;
                     col <= cols.last && marks < kMaxPatternMarks && units.take(1); ++col, ++marks)
                    out.path.add_circle(x0 + 11.0f * float(col), cy, r);
            }
            break;
        }
        case FillPattern::Speedlines: {
            out.stroke_width = 1.5f;
            // The full diagonal takes lines from any centre inside the box to its edge or beyond;
            // the clip cuts the excess.
            const float reach = std::hypot(w, h);
            for (int i = 0; i < 42; ++i) {
                if (!units.take_line(reach)) break;
                const float a = kTwoPiF * float(i) / 42.0f;
                const float k = i % 3 == 0 ? 0.14f : 0.28f;
                const float cs = std::cos(a), sn = std::sin(a);
                out.path.move_to(box.cx + reach * k * cs, box.cy + reach * k * sn);
                out.path.line_to(box.cx + reach * cs, box.cy + reach * sn);
            }
            break;
        }
        case FillPattern::Crosshatch: {
            out.stroke_width = 1.0f;
            // At height yy the falling line of step s is at x + s + (yy - y), the
            // rising one at x + s + h - (yy - y): each family keeps only the steps
            // whose line crosses the visible rows inside the visible columns.
            const float top = std::fmax(visible.top, y) - 1.0f,
                        bottom = std::fmin(visible.bottom, y + h) + 1.0f;
            if (!(top <= bottom)) break;
            const float left = visible.left - 1.0f, right = visible.right + 1.0f;
            // For a box at 0,0 of 100 x 50 seen from 30 to 60 across and 10 to 20 down, the steps
            // must lie in 8 to 52. That gives i = 5 to 7, so s = 20, 34 and 48.
            const Span falling = grid_span(-h, 14.0f, w, left - x - (bottom - y), right - x - (top - y));
            const float diagonal = std::hypot(h, h);
            for (std::int64_t i = falling.first;
                 i <= falling.last && marks < kMaxPatternMarks && units.take_line(diagonal); ++i, ++marks) {
                const float s = -h + 14.0f * float(i);
                out.path.move_to(x + s, y);
                out.path.line_to(x + s + h, y + h);
            }
            // This family shares marks and units with the falling one, so it is the first to go
            // short.
            const Span rising =
                grid_span(-h, 14.0f, w, left - x - h + (top - y), right - x - h + (bottom - y));
            for (std::int64_t i = rising.first;
                 i <= rising.last && marks < kMaxPatternMarks && units.take_line(diagonal); ++i, ++marks) {
                const float s = -h + 14.0f * float(i);
                out.path.move_to(x + s, y + h);
                out.path.line_to(x + s + h, y);
            }
            break;
        }
        case FillPattern::Paper: {
            out.stroke_width = 0.9f;
            // The curve stays between yy - 1.5 and yy + 1, so a margin of 3 also covers half the
            // stroke width.
            const Span rows = grid_span(y + 3.0f, 9.0f, y + h, visible.top - 3.0f, visible.bottom + 3.0f);
            for (std::int64_t row = rows.first;
                 row <= rows.last && marks < kMaxPatternMarks && units.take_line(w); ++row, ++marks) {
                const float yy = y + 3.0f + 9.0f * float(row);
                out.path.move_to(x, yy);
                out.path.quad_to(box.cx, yy - 1.5f, x + w, yy + 1.0f);
            }
            break;
        }
    }
    return out;
}

void draw_fill_pattern(Pixmap& pixmap, const Path& outline, FillPattern pattern, RgbaColor colour,
                       const ElementBox& box, const Affine& transform, std::int64_t& units_left) {
    if (pattern == FillPattern::None) return;
    paint::Context ctx(pixmap);
    if (!ctx.ok()) return;
    const std::uint8_t alpha = paint::scaled_alpha(pattern == FillPattern::Paper ? 28.0f : 56.0f, box.op);
    if (alpha == 0) return;
    const auto visible = visible_bounds(transform, ctx.width(), ctx.height());
    if (!visible) return;
    // The clip costs the part of the element that the raster shows.
    const float stretch = paint::max_stretch(transform);
    const double shown_w =
        std::fmax(0.0, std::fmin(visible->right, box.x + box.w) - std::fmax(visible->left, box.x));
    const double shown_h =
        std::fmax(0.0, std::fmin(visible->bottom, box.y + box.h) - std::fmax(visible->top, box.y));
    const double clip_px = shown_w * shown_h * double(stretch) * double(stretch);
    // Showing 200 x 300 points at stretch 4 covers 960,000 pixels and costs 1 + 48 = 49 units. The
    // cap keeps the cast within 64 bits.
    const std::int64_t clip_cost =
        1 + std::int64_t(std::fmin(std::isfinite(clip_px) ? clip_px : 1e18, 1e18) / 20000.0);
    if (units_left < clip_cost) return;
    units_left -= clip_cost;
    const PatternPath marks = fill_pattern_path(pattern, box, *visible, stretch, units_left);
    if (marks.path.empty()) return;
    auto draw_marks = [&](RgbaColor c, std::uint8_t a) {
        if (marks.filled) {
            paint::fill_path(ctx, marks.path, c, a, transform);
        } else {
            paint::StrokeOptions pen;
            pen.width = marks.stroke_width;
            pen.cap = CAIRO_LINE_CAP_BUTT;
            pen.join = CAIRO_LINE_JOIN_MITER;
            pen.miter_limit = 4.0f;
            paint::stroke_path(ctx, marks.path, c, a, transform, pen);
        }
    };
    if (paint::is_long_path(outline)) {
        // The marks are opaque here because paint_inside_path applies the alpha; passing it twice
        // would fade them.
        paint::paint_inside_path(ctx, outline, transform, colour, alpha, [&] {
            draw_marks({0, 0, 0, 255}, 255);
        });
        return;
    }
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    paint::clip_to_path(cr, outline, transform);
    draw_marks(colour, alpha);
    cairo_restore(cr);
}

}  // namespace vantrelo::render_detail
