// Vector paths in 32-bit floats with quadratic and cubic curves, and affine
// transforms. Geometry is built and tested here without pixels; drawing
// replays a Path into cairo (quadratics as cubics) after the transform is set.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

typedef struct _cairo cairo_t;

namespace vantrelo {

struct PointF {
    float x = 0;
    float y = 0;
    bool operator==(const PointF&) const = default;
};

// x' = a*x + c*y + e ; y' = b*x + d*y + f
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine identity() { return {}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine translate(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }
    // Clockwise on a y-down page for positive degrees.
    static Affine rotate_degrees(float degrees);
    // Rotation by `degrees` about (px, py).
    static Affine rotate_about(float degrees, float px, float py);

    // this then other: (other * this)(p) = other(this(p))
    Affine then(const Affine& other) const;
    PointF apply(PointF p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    std::optional<Affine> inverted() const;
    bool is_finite() const;
    bool operator==(const Affine&) const = default;
};

enum class PathVerb : std::uint8_t { Move, Line, Quad, Cubic, Close };

class Path {
  public:
    void move_to(float x, float y);
    void line_to(float x, float y);
    void quad_to(float cx, float cy, float x, float y);
    void cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void close();

    void add_rect(float x, float y, float w, float h);
    // Circle of four cubic arcs.
    void add_circle(float cx, float cy, float r);

    bool empty() const { return verbs_.empty(); }
    const std::vector<PathVerb>& verbs() const { return verbs_; }
    const std::vector<PointF>& points() const { return points_; }

    Path transformed(const Affine& t) const;
    // Axis-aligned bounds of all points (control points included); nullopt when empty.
    struct Bounds {
        float left, top, right, bottom;
    };
    std::optional<Bounds> bounds() const;
    // False when any coordinate is NaN or infinite.
    bool is_finite() const;

    // Replays the path into cairo's current path (after cairo_new_path).
    void append_to(cairo_t* cr) const;

  private:
    std::vector<PathVerb> verbs_;
    std::vector<PointF> points_;
    PointF last_{};
    PointF start_{};
};

}  // namespace vantrelo
