/*
 * Fills, strokes, shades and masks vector paths on a raster through cairo. A Context owns the
 * cairo handle for one raster, and the painting functions first drop work that is invisible or
 * unusable, then change cairo's state between a save and a restore. Transforms pass through
 * set_transform, which refuses those that would put the handle into a lasting error state. Strokes
 * with a very long contour take a detour through a separate coverage mask. clip_to_path differs in
 * that its clip stays in force after it returns.
 */
#include "render/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vantrelo/numeric.h"

namespace vantrelo::paint {

namespace {

// cairo rasterises in 24.8 fixed point; beyond this many pixels coordinates wrap.
constexpr float kMaxDeviceCoordinate = 4.0e6f;

// cairo puts a context into an error state for a negative dash or for dashes that are all zero,
// and then ignores later drawing on it. A pattern refused here is simply left out, and the line
// comes out solid.
bool usable_dashes(std::span<const float> dashes) {
    if (dashes.empty()) return false;
    double sum = 0;
    for (float d : dashes) {
        if (!std::isfinite(d) || d < 0.0f) return false;
        sum += d;
    }
    return sum > 0.0;
}

// cairo's stroke rasteriser slows down much faster than the length of one
// long contour grows (a closed zigzag of 20,000 points took a minute), so a
// contour with more segments than this is stroked a piece at a time.
constexpr std::size_t kStrokePieceSegments = 1024;

std::size_t longest_contour(const Path& path) {
    std::size_t longest = 0, current = 0;
    for (PathVerb v : path.verbs()) {
        if (v == PathVerb::Move) {
            current = 0;
        } else {
            // Every verb but Move counts as a segment, including Close, which draws a line as
            // well.
            longest = std::max(longest, ++current);
        }
    }
    return longest;
}

// One drawing step of a path, with the point it starts from.
struct Segment {
    PathVerb verb;
    PointF from;
    // Points into the path's own list, so a Segment may be used only while that Path lives
    // unchanged.
    const PointF* points;  // 1, 2 or 3 points after `from`; none for Close
    PointF to;
};

double segment_length(const Segment& s) {
    // In path units, the units in which cairo also reads the dash offset while the path's
    // transform is set.
    return std::hypot(double(s.to.x) - s.from.x, double(s.to.y) - s.from.y);
}

void add_segment(cairo_t* cr, const Segment& s) {
    switch (s.verb) {
        case PathVerb::Quad: {
            const PointF c = s.points[0];
            // cairo knows only cubic curves. A quadratic becomes the same curve as a cubic when
            // each control point lies two thirds of the way from an end to the quadratic's control
            // point: ends 0 and 60 with control 30 give 20 and 40.
            cairo_curve_to(cr, s.from.x + 2.0 / 3.0 * (double(c.x) - s.from.x),
                           s.from.y + 2.0 / 3.0 * (double(c.y) - s.from.y),
                           s.to.x + 2.0 / 3.0 * (double(c.x) - s.to.x),
                           s.to.y + 2.0 / 3.0 * (double(c.y) - s.to.y), s.to.x, s.to.y);
            break;
        }
        case PathVerb::Cubic:
            cairo_curve_to(cr, s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y, s.to.x, s.to.y);
            break;
        default:
            cairo_line_to(cr, s.to.x, s.to.y);
            break;
    }
}

// The contours of a path as lists of segments; a closed contour ends with
// its closing segment back to the start.
struct Contour {
    std::vector<Segment> segments;
    bool closed = false;
};

// Walks the verbs while i steps through the points: one for Move and Line, two for Quad, three for
// Cubic, none for Close. The path has to begin with a Move, because the other verbs add to the
// last contour in the list.
std::vector<Contour> contours_of(const Path& path) {
    std::vector<Contour> out;
    const std::vector<PointF>& pts = path.points();
    std::size_t i = 0;
    PointF cur{}, start{};
    for (PathVerb v : path.verbs()) {
        switch (v) {
            case PathVerb::Move:
                cur = start = pts[i++];
                out.emplace_back();
                break;
            case PathVerb::Line:
                out.back().segments.push_back({v, cur, &pts[i], pts[i]});
                cur = pts[i++];
                break;
            case PathVerb::Quad:
                out.back().segments.push_back({v, cur, &pts[i], pts[i + 1]});
                cur = pts[i + 1];
                i += 2;
                break;
            case PathVerb::Cubic:
                out.back().segments.push_back({v, cur, &pts[i], pts[i + 2]});
                cur = pts[i + 2];
                i += 3;
                break;
            case PathVerb::Close:
                // Stored as a Line so that add_segment needs no case for it. The null points are
                // never read, as a line uses only its end.
                out.back().segments.push_back({PathVerb::Line, cur, nullptr, start});
                out.back().closed = true;
                cur = start;
                break;
        }
    }
    return out;
}

// Strokes a path whose contours are too long for one cairo call: pieces of
// kStrokePieceSegments segments, each overlapping the next by one segment so
// that every join is drawn, go into one coverage mask (their union), through
// which the colour is painted once. Dashes run on from piece to piece.
void stroke_in_pieces(const Context& ctx, const Path& path, RgbaColor colour, std::uint8_t alpha,
                      const Affine& t, const StrokeOptions& pen, float reach) {
    const auto b = path.transformed(t).bounds();
    if (!b) return;
    // The mask covers only the part of the stroke's box that lies on the raster. Limiting the
    // values while they are still floats keeps the conversion to int in range.
    const int x0 = int(std::fmax(std::floor(b->left - reach), 0.0f));
    const int y0 = int(std::fmax(std::floor(b->top - reach), 0.0f));
    const int x1 = int(std::fmin(std::ceil(b->right + reach), float(ctx.width())));
    const int y1 = int(std::fmin(std::ceil(b->bottom + reach), float(ctx.height())));
    if (x1 <= x0 || y1 <= y0) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
    // On failure cairo returns a surface in an error state rather than null, so it is checked by
    // status and still destroyed. The stroke is then not drawn.
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    cairo_t* m = cairo_create(mask);
    cairo_set_antialias(m, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(m, CAIRO_FILL_RULE_WINDING);
    cairo_set_operator(m, CAIRO_OPERATOR_OVER);
    // Fully opaque, so the segments that two pieces share do not build up in the mask. The
    // requested alpha is applied once, when the mask is painted.
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    // The shift comes after t and is therefore in pixels: raster pixel (x0, y0) becomes the mask's
    // origin.
    const Affine shifted = t.then(Affine::translate(-float(x0), -float(y0)));
    if (set_transform(m, shifted)) {
        cairo_set_line_width(m, pen.width);
        cairo_set_line_cap(m, pen.cap);
        cairo_set_line_join(m, pen.join);
        cairo_set_miter_limit(m, std::isfinite(pen.miter_limit) ? pen.miter_limit : 4.0);
        const bool dashed = usable_dashes(pen.dashes);
        const std::vector<double> dashes(pen.dashes.begin(), pen.dashes.end());
        for (const Contour& contour : contours_of(path)) {
            const std::vector<Segment>& segs = contour.segments;
            // A Move with nothing after it has no segments. Skipping it also keeps the remainders
            // below from dividing by zero.
            if (segs.empty()) continue;
            // A closed contour's last piece runs on into its first segment for the join there.
            const std::size_t count = segs.size() + (contour.closed ? 1 : 0);
            std::size_t first = 0;
            // cairo starts the dashes afresh with every contour.
            double start_length = 0;
            // The test for first == 0 lets a contour of a single segment through. With a count of
            // 2500 the pieces cover segments 0 to 1023, 1023 to 2046 and 2046 to 2499.
            while (first + 1 < count || first == 0) {
                const std::size_t last = std::min(first + kStrokePieceSegments, count);
                cairo_new_path(m);
                cairo_move_to(m, segs[first % segs.size()].from.x, segs[first % segs.size()].from.y);
                double length = start_length, next_start = start_length;
                for (std::size_t k = first; k < last; ++k) {
                    // For a closed contour the extra index equals the number of segments and wraps
                    // to the first one.
                    const Segment& s = segs[k % segs.size()];
                    add_segment(m, s);
                    // Taken before the last segment's length is added, because the next piece
                    // begins with that same segment. With segments 10 long the second piece starts
                    // its dashes at 10230, not 10240.
                    if (k + 1 == last) next_start = length;
                    length += segment_length(s);
                }
                // Set again for each piece, since the offset into the pattern changes while the
                // pattern does not.
                if (dashed) cairo_set_dash(m, dashes.data(), int(dashes.size()), start_length);
                cairo_stroke(m);
                if (last >= count) break;
                first = last - 1;
                start_length = next_start;
            }
        }
    }
    cairo_destroy(m);
    cairo_surface_mark_dirty(mask);
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    // The mask is already in raster pixels, so it must be placed without any transform, at the
    // corner that was subtracted above.
    cairo_identity_matrix(cr);
    set_colour(cr, colour, alpha);
    cairo_mask_surface(cr, mask, x0, y0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

}  // namespace

Context::Context(Pixmap& pixmap) {
    // No cairo context is created for an invalid raster, which is why the painting functions ask
    // ctx.ok() before they use the handle.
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

// Replaces the current matrix instead of multiplying into it. False means that nothing was changed
// and the caller should draw nothing.
bool set_transform(cairo_t* cr, const Affine& t) {
    if (!t.is_finite()) return false;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.e, t.f);
    // Inverting works in place, so the test runs on a copy. A matrix without an inverse, such as a
    // scale of 0, would leave the cairo context in an error state that outlasts a restore.
    cairo_matrix_t inv = m;
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return false;
    cairo_set_matrix(cr, &m);
    return true;
}

void set_colour(cairo_t* cr, RgbaColor colour, std::uint8_t alpha) {
    // Opacity comes from the alpha argument alone; colour.a is not read.
    cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, alpha / 255.0);
}

std::uint8_t scaled_alpha(float base_alpha, float factor) {
    return sat_u8(base_alpha * factor);
}

float max_stretch(const Affine& t) {
    // The longer of the two transformed unit axes: a scale of 2 across and 3 down gives 3.
    // stroke_path uses it to turn a pen's reach into pixels.
    return std::sqrt(std::fmax(t.a * t.a + t.b * t.b, t.c * t.c + t.d * t.d));
}

// Compares the box of the transformed points, widened by grow pixels, with the raster. Control
// points count too, which is enough for curves because a Bezier curve stays within the hull of its
// points. An empty path is never visible.
bool mark_visible(const Path& path, const Affine& t, float grow, int width, int height) {
    if (path.empty() || !std::isfinite(grow)) return false;
    bool first = true;
    float left = 0, top = 0, right = 0, bottom = 0;
    for (const PointF& p : path.points()) {
        const PointF q = t.apply(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        // With 8 of 32 bits for the fraction, cairo's coordinates end near 8.4 million, so this
        // limit keeps a wide margin. A single point beyond it rejects the whole path, even if
        // other parts lie on the raster.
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
    // One pixel of growth allows for the soft edge of the fill.
    if (!mark_visible(path, t, 1.0f, ctx.width(), ctx.height())) return;
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    if (set_transform(cr, t)) {
        // cairo's current path is not part of the state that save and restore handle, so leftovers
        // have to be cleared explicitly.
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
    // Without two distinct finite ends there is no axis to shade along, and false reports just
    // that. The cases below return true even when nothing is visible, so a caller can tell an
    // impossible gradient from one that needed no drawing.
    if (p0 == p1) return false;
    if (!ctx.ok()) return true;
    if ((a0 == 0 && a1 == 0) || !mark_visible(path, t, 1.0f, ctx.width(), ctx.height())) return true;
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    if (set_transform(cr, t)) {
        cairo_pattern_t* g = cairo_pattern_create_linear(p0.x, p0.y, p1.x, p1.y);
        cairo_pattern_add_color_stop_rgba(g, 0.0, c0.r / 255.0, c0.g / 255.0, c0.b / 255.0, a0 / 255.0);
        cairo_pattern_add_color_stop_rgba(g, 1.0, c1.r / 255.0, c1.g / 255.0, c1.b / 255.0, a1 / 255.0);
        // Areas of the path before the first end or past the second continue in that end's colour.
        cairo_pattern_set_extend(g, CAIRO_EXTEND_PAD);
        if (cairo_pattern_status(g) == CAIRO_STATUS_SUCCESS) {
            cairo_new_path(cr);
            path.append_to(cr);
            cairo_set_source(cr, g);
            cairo_fill(cr);
        }
        // The context holds its own reference to a pattern set as its source, so this releases
        // only the one made here.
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
    // The box test uses the reach in pixels: a pen 3 wide with miter limit 4 under a scale of 2
    // gives 3 * 4 * 2 + 2 = 26. A line whose path lies just off the raster is thus still drawn
    // where its width reaches in.
    if (!mark_visible(path, t, reach, ctx.width(), ctx.height())) return;
    if (is_long_path(path)) return stroke_in_pieces(ctx, path, colour, alpha, t, pen, reach);
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    if (set_transform(cr, t)) {
        cairo_new_path(cr);
        path.append_to(cr);
        set_colour(cr, colour, alpha);
        // The width is in path units and cairo applies the current transform to the pen, so 10
        // under a scale of 2 covers 20 pixels.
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

bool is_long_path(const Path& path) {
    // Exactly 1024 segments still go to cairo in one call. One contour above that sends the whole
    // path through the pieces, its short contours included.
    return longest_contour(path) > kStrokePieceSegments;
}

// draw_coverage paints into the same cairo context while an alpha-only group is active, so only
// the opacity of its marks matters and not their colour. It starts with the identity matrix and
// must leave cairo's saves and groups balanced, or the pops below would take the wrong layer.
void paint_inside_path(const Context& ctx, const Path& outline, const Affine& t, RgbaColor colour,
                       std::uint8_t alpha, const std::function<void()>& draw_coverage) {
    if (!ctx.ok() || alpha == 0 || outline.empty() || !outline.is_finite()) return;
    const auto b = outline.transformed(t).bounds();
    if (!b) return;
    const double x0 = std::fmax(std::floor(b->left) - 1.0, 0.0),
                 y0 = std::fmax(std::floor(b->top) - 1.0, 0.0);
    const double x1 = std::fmin(std::ceil(b->right) + 1.0, double(ctx.width()));
    const double y1 = std::fmin(std::ceil(b->bottom) + 1.0, double(ctx.height()));
    if (x1 <= x0 || y1 <= y0) return;
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    // A rectangle on whole pixels clips exactly and keeps the masks small.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    draw_coverage();
    cairo_pattern_t* marks = cairo_pop_group(cr);
    // This second group starts as a copy of the marks. The outline is drawn in a third one nested
    // in it, which leaves the copy untouched until the two are combined.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_set_source(cr, marks);
    cairo_paint(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    fill_path(ctx, outline, {0, 0, 0, 255}, 255, t);
    cairo_pattern_t* inside = cairo_pop_group(cr);
    cairo_identity_matrix(cr);
    // IN keeps the marks in proportion to the outline's coverage: a mark at 0.5 on an edge pixel
    // covered by half ends at 0.25. It also clears what lies outside the outline, and the group
    // confines that to the copy.
    cairo_set_operator(cr, CAIRO_OPERATOR_IN);
    cairo_set_source(cr, inside);
    cairo_paint(cr);
    cairo_pattern_t* marks_inside = cairo_pop_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    set_colour(cr, colour, alpha);
    // The colour goes through the finished mask in a single step, so marks that overlap do not get
    // darker than alpha allows.
    cairo_mask(cr, marks_inside);
    cairo_pattern_destroy(marks_inside);
    cairo_pattern_destroy(inside);
    cairo_pattern_destroy(marks);
    cairo_restore(cr);
}

// On success the new clip is the old one cut down by the path. A clip cannot be widened again
// except by a reset or restore, so the caller brackets this with cairo_save and cairo_restore. On
// false both clip and matrix are as before.
bool clip_to_path(cairo_t* cr, const Path& path, const Affine& t) {
    if (path.empty() || !path.is_finite()) return false;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    if (!set_transform(cr, t)) return false;
    cairo_new_path(cr);
    path.append_to(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // cairo fixes the clip in device space when it is made, so putting the old matrix back does
    // not move it.
    cairo_set_matrix(cr, &saved);
    return true;
}

}  // namespace vantrelo::paint
