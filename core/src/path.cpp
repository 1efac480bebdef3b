/*
 * Stores a drawing path as two lists that run in step, verbs and points, and replays them into
 * cairo. Move and Line own one point, Quad two, Cubic three and Close none, so each method that
 * adds a verb must add exactly its points in drawing order. The shape helpers go through those
 * same methods, and append_to walks both lists with a single point index. The affine maps use x' =
 * a*x + c*y + e and y' = b*x + d*y + f, and can be composed, inverted and applied to a whole path.
 */
#include "vantrelo/path.h"

#include <cairo.h>

#include <cmath>

#include "vantrelo/numeric.h"

namespace vantrelo {

// A turn of 90 gives about {0, 1, -1, 0, 0, 0}, which takes (1, 0) to (0, 1): clockwise where y
// points down.
Affine Affine::rotate_degrees(float degrees) {
    const float r = degrees * (kPiF / 180.0f);
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// Moves the pivot to the origin, turns, then moves it back. With 90 degrees about (10, 0), the
// point (12, 0) goes to (2, 0), (0, 2) and finally (10, 2).
Affine Affine::rotate_about(float degrees, float px, float py) {
    return translate(-px, -py).then(rotate_degrees(degrees)).then(translate(px, py));
}

// The result applies this map first and o second, so order matters: doubling and then shifting by
// 5 gives 2x + 5, the reverse gives 2x + 10.
Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

std::optional<Affine> Affine::inverted() const {
    const float det = a * d - b * c;
    // The comparison is negated so that a NaN determinant fails it too, along with zero.
    if (!(std::fabs(det) > 0.0f) || !std::isfinite(det)) return std::nullopt;
    const float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, (c * f - d * e) * id, (b * e - a * f) * id};
    // A tiny determinant passes the first test but can still overflow here: 1 / 1e-40 is beyond
    // the float range.
    if (!r.is_finite()) return std::nullopt;
    return r;
}

bool Affine::is_finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
           std::isfinite(f);
}

void Path::move_to(float x, float y) {
    verbs_.push_back(PathVerb::Move);
    points_.push_back({x, y});
    last_ = start_ = {x, y};
}

void Path::line_to(float x, float y) {
    // On an empty path the point becomes a plain Move and no Line is added, so the verb list
    // starts with a Move.
    if (verbs_.empty()) return move_to(x, y);
    verbs_.push_back(PathVerb::Line);
    points_.push_back({x, y});
    last_ = {x, y};
}

void Path::quad_to(float cx, float cy, float x, float y) {
    // Unlike line_to this carries on after the Move: the curve is still added and starts at its
    // own control point.
    if (verbs_.empty()) move_to(cx, cy);
    verbs_.push_back(PathVerb::Quad);
    points_.push_back({cx, cy});
    points_.push_back({x, y});
    last_ = {x, y};
}

void Path::cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (verbs_.empty()) move_to(c1x, c1y);
    verbs_.push_back(PathVerb::Cubic);
    points_.push_back({c1x, c1y});
    points_.push_back({c2x, c2y});
    points_.push_back({x, y});
    last_ = {x, y};
}

void Path::close() {
    // Repeated closes collapse into one. Drawing may go on after a close without a new Move, and
    // then continues from start_.
    if (verbs_.empty() || verbs_.back() == PathVerb::Close) return;
    verbs_.push_back(PathVerb::Close);
    last_ = start_;
}

void Path::add_rect(float x, float y, float w, float h) {
    move_to(x, y);
    line_to(x + w, y);
    line_to(x + w, y + h);
    line_to(x, y + h);
    close();
}

void Path::add_circle(float cx, float cy, float r) {
    // The usual handle length for a quarter circle drawn as one cubic, 4/3 * (sqrt(2) - 1) of the
    // radius: about 55.2 for a radius of 100.
    const float k = 0.5522848f * r;
    move_to(cx + r, cy);
    cubic_to(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    cubic_to(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    cubic_to(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    cubic_to(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    close();
}

Path Path::transformed(const Affine& t) const {
    Path p = *this;
    for (PointF& pt : p.points_) pt = t.apply(pt);
    // Both remembered points live outside points_, so they need mapping as well; otherwise a later
    // close() on the copy would set last_ to the old place.
    p.last_ = t.apply(last_);
    p.start_ = t.apply(start_);
    return p;
}

// Control points count too, so the box can be larger than the curve: a quad (0, 0), (50, 100),
// (100, 0) reports a bottom of 100 though it only reaches 50. fmin and fmax pass over a NaN when
// the other value is a number.
std::optional<Path::Bounds> Path::bounds() const {
    if (points_.empty()) return std::nullopt;
    Bounds b{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
    for (const PointF& p : points_) {
        b.left = std::fmin(b.left, p.x);
        b.top = std::fmin(b.top, p.y);
        b.right = std::fmax(b.right, p.x);
        b.bottom = std::fmax(b.bottom, p.y);
    }
    return b;
}

bool Path::is_finite() const {
    for (const PointF& p : points_)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// Adds to whatever path the context already holds; it neither clears it first nor strokes or fills
// it.
void Path::append_to(cairo_t* cr) const {
    std::size_t i = 0;
    PointF cur{};
    for (PathVerb v : verbs_) {
        switch (v) {
            case PathVerb::Move:
                cur = points_[i++];
                cairo_move_to(cr, cur.x, cur.y);
                break;
            case PathVerb::Line:
                cur = points_[i++];
                cairo_line_to(cr, cur.x, cur.y);
                break;
            case PathVerb::Quad: {
                const PointF c = points_[i], p = points_[i + 1];
                i += 2;
                // Exact degree elevation of a quadratic to a cubic.
                const double c1x = cur.x + 2.0 / 3.0 * (double(c.x) - cur.x);
                // Each cubic handle lies two thirds of the way from its end point to the quad's
                // control point: for 0, 30, 60 the handles are 20 and 40. cur must still be the
                // curve's start here, so it is updated only after the call.
                const double c1y = cur.y + 2.0 / 3.0 * (double(c.y) - cur.y);
                const double c2x = p.x + 2.0 / 3.0 * (double(c.x) - p.x);
                const double c2y = p.y + 2.0 / 3.0 * (double(c.y) - p.y);
                cairo_curve_to(cr, c1x, c1y, c2x, c2y, p.x, p.y);
                cur = p;
                break;
            }
            case PathVerb::Cubic: {
                const PointF c1 = points_[i], c2 = points_[i + 1], p = points_[i + 2];
                i += 3;
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
                cur = p;
                break;
            }
            case PathVerb::Close:
                cairo_close_path(cr);
                double x, y;
                // Closing moves cairo's current point back to the start of the subpath. It is read
                // back because a Quad that follows without a Move computes its first handle from
                // cur.
                cairo_get_current_point(cr, &x, &y);
                cur = {float(x), float(y)};
                break;
        }
    }
}

}  // namespace vantrelo
