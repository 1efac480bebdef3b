// Writing SVG text for the vector library: numbers in a fixed short form, path
// data, smooth closed outlines, paints and whole documents. Everything here is
// deterministic so that the committed files can be rebuilt byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Pt {
    double x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
inline Pt operator*(Pt a, double k) {
    return {a.x * k, a.y * k};
}
Pt lerp(Pt a, Pt b, double t);
double length(Pt a);
Pt unit(Pt a);
// The vector turned a quarter clockwise on screen (y down).
inline Pt perp(Pt a) {
    return {-a.y, a.x};
}

inline constexpr double kPi = 3.14159265358979323846;

// Up to two decimals, trailing zeros dropped, never "-0".
std::string num(double v);

// A seeded source of jitter that gives the same numbers everywhere (no
// library distributions, whose output is left to the implementation).
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double uniform(double lo, double hi);

  private:
    std::uint32_t state_;
};

// SVG path data.
class PathData {
  public:
    PathData& move(Pt p);
    PathData& line(Pt p);
    PathData& quad(Pt c, Pt p);
    PathData& cubic(Pt c1, Pt c2, Pt p);
    PathData& close();
    // A closed polygon through the points.
    PathData& polygon(const std::vector<Pt>& points);
    // A closed smooth curve through the points (Catmull-Rom as cubics).
    PathData& smooth_closed(const std::vector<Pt>& points, double tension = 1.0);
    // An open smooth curve through the points.
    PathData& smooth_open(const std::vector<Pt>& points, double tension = 1.0);
    PathData& ellipse(Pt c, double rx, double ry);
    PathData& circle(Pt c, double r) { return ellipse(c, r, r); }
    PathData& rounded_rect(double x, double y, double w, double h, double r);
    // A circular arc of radius r to p, the short way round, clockwise on screen when `sweep`.
    PathData& arc(double r, bool sweep, Pt p);
    PathData& append(const PathData& other);

    const std::string& str() const { return d_; }
    bool empty() const { return d_.empty(); }

  private:
    void point(Pt p);
    std::string d_;
};

// How one path is painted. Colours are "#RRGGBB" or "none"; a fill of the
// form "url(#id)" names a gradient of the same document.
struct Paint {
    std::string fill = "none";
    std::string stroke = "none";
    double stroke_width = 0;
    double opacity = 1;  // fill-opacity and stroke-opacity alike
    std::string dash;    // stroke-dasharray, empty for solid
    bool round = true;   // round joins and caps, else miter joins (limit 4) and butt caps
};
Paint fill(const std::string& colour, double opacity = 1);
Paint stroke(const std::string& colour, double width, bool round = true);
// Filled with `colour` and outlined in `ink`.
Paint outlined(const std::string& colour, const std::string& ink, double width, bool round = true);

// One colour stop of a gradient, at a fraction 0..1 along it.
struct Stop {
    double at;
    std::string colour;
};

class Document {
  public:
    Document(int width, int height);
    void path(const PathData& d, const Paint& paint);
    void linear_gradient(const std::string& id, Pt from, Pt to, const std::vector<Stop>& stops);
    // Round, or stretched sideways by `widen` about its centre.
    void radial_gradient(const std::string& id, Pt centre, double radius, const std::vector<Stop>& stops,
                         double widen = 1);
    // A group drawn as one layer at this opacity (overlaps inside do not add
    // up), moved by `shift`.
    void begin_group(double opacity, Pt shift = {});
    void end_group();
    std::string finish() const;

  private:
    static std::string stops(const std::vector<Stop>& stops);
    int width_, height_;
    std::string defs_, body_;
};

}  // namespace art
