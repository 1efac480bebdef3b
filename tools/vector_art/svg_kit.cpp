/*
 * Turns geometry into SVG text by appending to strings. PathData methods add commands to one
 * string and return the object for chaining; Document combines such a path with a Paint and
 * appends the element to its body, while gradients collect in a separate string. finish() wraps
 * both in the svg element. Elements are painted in the order of the calls, so later ones cover
 * earlier ones.
 */
#include "svg_kit.h"

#include <charconv>
#include <cmath>

namespace art {

Pt lerp(Pt a, Pt b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double length(Pt a) {
    return std::hypot(a.x, a.y);
}

Pt unit(Pt a) {
    const double l = length(a);
    // A zero vector has no direction; it yields {1, 0}, so callers get a length of 1 without a
    // division by zero.
    return l > 0 ? a * (1 / l) : Pt{1, 0};
}

std::string num(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    // Reached when the digits do not fit the buffer, which takes a number of about 60 digits.
    if (ec != std::errc{}) return "0";
    std::string s(buf, end);
    // Without this test the loop would also eat zeros of a whole number. 12.50 becomes 12.5 and
    // 100.00 becomes 100.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // Small negative values round to -0.00, which the trimming turns into -0.
    if (s == "-0") s = "0";
    return s;
}

// Each call advances the state, so an extra draw changes all later ones. The top 24 bits give a
// fraction from 0 up to but not including 1. A state of zero would stay zero and return lo each
// time; seed 0 starts at 1.
double Rng::uniform(double lo, double hi) {
    // xorshift32: the same sequence on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return lo + (hi - lo) * double(state_ >> 8) / double(1u << 24);
}

void PathData::point(Pt p) {
    d_ += num(p.x);
    d_ += ' ';
    d_ += num(p.y);
}

PathData& PathData::move(Pt p) {
    // A path may hold several subpaths. The other commands need no space before their letter, but
    // they do need a move before them.
    if (!d_.empty()) d_ += ' ';
    d_ += 'M';
    point(p);
    return *this;
}

PathData& PathData::line(Pt p) {
    d_ += 'L';
    point(p);
    return *this;
}

PathData& PathData::quad(Pt c, Pt p) {
    d_ += 'Q';
    point(c);
    d_ += ' ';
    point(p);
    return *this;
}

PathData& PathData::cubic(Pt c1, Pt c2, Pt p) {
    d_ += 'C';
    point(c1);
    d_ += ' ';
    point(c2);
    d_ += ' ';
    point(p);
    return *this;
}

PathData& PathData::close() {
    d_ += 'Z';
    return *this;
}

PathData& PathData::polygon(const std::vector<Pt>& points) {
    if (points.empty()) return *this;
    move(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) line(points[i]);
    return close();
}

// Each handle is a sixth of the vector between a point's two neighbours, scaled by tension; 0
// gives straight sides. For the square (0,0), (60,0), (60,60), (0,60) the first side gets handles
// (10,-10) and (50,-10), so it bulges outwards.
PathData& PathData::smooth_closed(const std::vector<Pt>& p, double tension) {
    const std::size_t n = p.size();
    if (n < 3) return polygon(p);
    move(p[0]);
    const double k = tension / 6;
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n first keeps the unsigned index from wrapping below zero at i = 0.
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        cubic(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
    }
    return close();
}

PathData& PathData::smooth_open(const std::vector<Pt>& p, double tension) {
    const std::size_t n = p.size();
    if (n < 2) return *this;
    move(p[0]);
    const double k = tension / 6;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point stands in for it. Two points give a
        // straight line.
        const Pt& p0 = p[i == 0 ? 0 : i - 1];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[i + 2 < n ? i + 2 : n - 1];
        cubic(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
    }
    return *this;
}

// Starts its own subpath at the right and runs clockwise on screen, one cubic per quarter. For a
// radius of 10 the handles are about 5.52 long.
PathData& PathData::ellipse(Pt c, double rx, double ry) {
    const double k = 0.5522848;
    move({c.x + rx, c.y});
    cubic({c.x + rx, c.y + ry * k}, {c.x + rx * k, c.y + ry}, {c.x, c.y + ry});
    cubic({c.x - rx * k, c.y + ry}, {c.x - rx, c.y + ry * k}, {c.x - rx, c.y});
    cubic({c.x - rx, c.y - ry * k}, {c.x - rx * k, c.y - ry}, {c.x, c.y - ry});
    cubic({c.x + rx * k, c.y - ry}, {c.x + rx, c.y - ry * k}, {c.x + rx, c.y});
    return close();
}

// Expects r between 0 and half the shorter side; beyond that the straight sides would run
// backwards.
PathData& PathData::rounded_rect(double x, double y, double w, double h, double r) {
    const double k = 0.5522848 * r;
    move({x + r, y});
    line({x + w - r, y});
    cubic({x + w - r + k, y}, {x + w, y + r - k}, {x + w, y + r});
    line({x + w, y + h - r});
    cubic({x + w, y + h - r + k}, {x + w - r + k, y + h}, {x + w - r, y + h});
    line({x + r, y + h});
    cubic({x + r - k, y + h}, {x, y + h - r + k}, {x, y + h - r});
    line({x, y + r});
    cubic({x, y + r - k}, {x + r - k, y}, {x + r, y});
    return close();
}

// When p is more than 2r away, SVG enlarges the radius until the arc just reaches it.
PathData& PathData::arc(double r, bool sweep, Pt p) {
    d_ += 'A';
    d_ += num(r) + ' ' + num(r) + " 0 0 " + (sweep ? '1' : '0') + ' ';
    point(p);
    return *this;
}

PathData& PathData::append(const PathData& other) {
    if (!d_.empty() && !other.d_.empty()) d_ += ' ';
    d_ += other.d_;
    return *this;
}

Paint fill(const std::string& colour, double opacity) {
    Paint p;
    p.fill = colour;
    p.opacity = opacity;
    return p;
}

Paint stroke(const std::string& colour, double width, bool round) {
    Paint p;
    p.stroke = colour;
    p.stroke_width = width;
    p.round = round;
    return p;
}

Paint outlined(const std::string& colour, const std::string& ink, double width, bool round) {
    Paint p = stroke(ink, width, round);
    p.fill = colour;
    return p;
}

Document::Document(int width, int height) : width_(width), height_(height) {}

void Document::path(const PathData& d, const Paint& paint) {
    // The fill is written even when it is none, because SVG would otherwise paint the shape black.
    // Colours and dashes are inserted unescaped, so they have to be valid attribute text.
    body_ += "<path d=\"" + d.str() + "\" fill=\"" + paint.fill + "\"";
    if (paint.fill != "none" && paint.opacity < 1) body_ += " fill-opacity=\"" + num(paint.opacity) + "\"";
    if (paint.stroke != "none") {
        body_ += " stroke=\"" + paint.stroke + "\" stroke-width=\"" + num(paint.stroke_width) + "\"";
        body_ += paint.round ? " stroke-linejoin=\"round\" stroke-linecap=\"round\""
                             : " stroke-linejoin=\"miter\" stroke-miterlimit=\"4\"";
        if (paint.opacity < 1) body_ += " stroke-opacity=\"" + num(paint.opacity) + "\"";
        if (!paint.dash.empty()) body_ += " stroke-dasharray=\"" + paint.dash + "\"";
    }
    body_ += "/>\n";
}

// Offsets pass through num() too, so stops closer than 0.01 can end up at the same place.
std::string Document::stops(const std::vector<Stop>& stops) {
    std::string s;
    for (const Stop& stop : stops)
        s += "<stop offset=\"" + num(stop.at) + "\" stop-color=\"" + stop.colour + "\"/>";
    return s;
}

// Drawing units let several paths share one gradient seamlessly. The id has to be unique within
// the document.
void Document::linear_gradient(const std::string& id, Pt from, Pt to, const std::vector<Stop>& list) {
    defs_ += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num(from.x) +
             "\" y1=\"" + num(from.y) + "\" x2=\"" + num(to.x) + "\" y2=\"" + num(to.y) + "\">" +
             stops(list) + "</linearGradient>\n";
}

void Document::radial_gradient(const std::string& id, Pt centre, double radius, const std::vector<Stop>& list,
                               double widen) {
    defs_ += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + num(centre.x) +
             "\" cy=\"" + num(centre.y) + "\" r=\"" + num(radius) + "\"";
    // The shift keeps the centre in place: for centre 110 and widen 2 it is -110, so x = 110 stays
    // at 110 while 120 moves to 130.
    if (widen != 1)
        defs_ +=
            " gradientTransform=\"matrix(" + num(widen) + " 0 0 1 " + num(centre.x * (1 - widen)) + " 0)\"";
    defs_ += ">" + stops(list) + "</radialGradient>\n";
}

// Every call needs a matching end_group() before finish(), which does not close open groups.
void Document::begin_group(double opacity, Pt shift) {
    body_ += "<g";
    if (opacity < 1) body_ += " opacity=\"" + num(opacity) + "\"";
    if (shift.x != 0 || shift.y != 0)
        body_ += " transform=\"translate(" + num(shift.x) + " " + num(shift.y) + ")\"";
    body_ += ">\n";
}

void Document::end_group() {
    body_ += "</g>\n";
}

std::string Document::finish() const {
    const std::string w = std::to_string(width_), h = std::to_string(height_);
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                    "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    if (!defs_.empty()) s += "<defs>\n" + defs_ + "</defs>\n";
    s += body_;
    s += "</svg>\n";
    return s;
}

}  // namespace art
