/*
 * Builds the closed outline of each balloon shape inside a given box, and the tails that run from
 * a body to a tip. The body builders start from framed(), which stores the box's inscribed ellipse
 * beside the outline. Tails are placed by that ellipse, through body_point(), and never look at
 * the outline itself. The cloud, jagged, wavy and wobbly bodies take evenly spaced points from
 * ring() and shift them along their normals or join them with arcs. tail_outline() and
 * tail_trail() split the tail kinds between them, each returning nothing for the other's kinds.
 */
#include "balloon_parts.h"

#include <cmath>

#include "art.h"

namespace art {
namespace {

// Points evenly spaced along a superellipse |x/a|^p + |y/b|^p = 1 (p = 2 is
// the ellipse, larger p squarer), starting at the top and going clockwise,
// each with its outward normal.
struct RingPoint {
    Pt at, normal;
};
// Equal steps of the angle would crowd or spread the points, so the curve is first measured in
// 1440 short chords. Each wanted length is then looked up in that running total and turned back
// into an angle.
std::vector<RingPoint> ring(Box b, double p, int count, double phase) {
    const Pt c = b.centre();
    const double a = b.rx(), e = b.ry();
    auto at = [&](double t) {
        const double s = std::sin(t), k = std::cos(t);
        // The power is taken of the absolute value and the sign put back afterwards, since a
        // fractional power of a negative number is NaN.
        return Pt{c.x + a * std::copysign(std::pow(std::abs(s), 2 / p), s),
                  c.y - e * std::copysign(std::pow(std::abs(k), 2 / p), k)};
    };
    constexpr int kSamples = 1440;
    std::vector<double> run(kSamples + 1, 0);
    for (int i = 1; i <= kSamples; ++i)
        run[i] = run[i - 1] + length(at(2 * kPi * i / kSamples) - at(2 * kPi * (i - 1) / kSamples));
    std::vector<RingPoint> out;
    int j = 0;
    for (int i = 0; i < count; ++i) {
        // `phase` shifts the points by a fraction of their spacing. It must stay in [0, 1): then
        // `want` is below the total, and j + 1 stays inside the table. `want` only grows with i,
        // so j never has to go back.
        const double want = run[kSamples] * (i + phase) / count;
        while (j < kSamples && run[j + 1] < want) ++j;
        const double f = run[j + 1] > run[j] ? (want - run[j]) / (run[j + 1] - run[j]) : 0;
        const double t = 2 * kPi * (j + f) / kSamples;
        const Pt q = at(t);
        const double dx = (q.x - c.x) / a, dy = (q.y - c.y) / e;
        // The normal is the gradient of |x/a|^p + |y/b|^p; its common factor p is dropped because
        // unit() rescales the vector anyway.
        const Pt n = unit({std::copysign(std::pow(std::abs(dx), p - 1), dx) / a,
                           std::copysign(std::pow(std::abs(dy), p - 1), dy) / e});
        out.push_back({q, n});
    }
    return out;
}

// Leaves the outline empty for the caller to fill. A body whose bulk is not centred in the box
// must correct centre and radii afterwards, as the icicles and the heart do.
Body framed(Box b) {
    Body body;
    body.centre = b.centre();
    body.rx = b.rx();
    body.ry = b.ry();
    return body;
}

}  // namespace

Body oval_body(Box b) {
    Body body = framed(b);
    body.outline.ellipse(body.centre, body.rx, body.ry);
    return body;
}

Body rounded_body(Box b, double radius) {
    Body body = framed(b);
    body.outline.rounded_rect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, radius);
    return body;
}

Body octagon_body(Box b, double cut) {
    Body body = framed(b);
    body.outline.polygon({{b.x0 + cut, b.y0},
                          {b.x1 - cut, b.y0},
                          {b.x1, b.y0 + cut},
                          {b.x1, b.y1 - cut},
                          {b.x1 - cut, b.y1},
                          {b.x0 + cut, b.y1},
                          {b.x0, b.y1 - cut},
                          {b.x0, b.y0 + cut}});
    return body;
}

Body cloud_body(Box b, int bumps, std::uint32_t seed) {
    Body body = framed(b);
    // The bumps bulge past the points, so the points sit a little inside the box.
    const double inset = std::min(b.rx(), b.ry()) * 0.22;
    const Box inner{b.x0 + inset, b.y0 + inset, b.x1 - inset, b.y1 - inset};
    // Half a step of phase puts the top centre between two points, so that a bump and not a notch
    // sits there.
    const auto points = ring(inner, 2.4, bumps, 0.5);
    Rng rng(seed);
    body.outline.move(points[0].at);
    for (int i = 1; i <= bumps; ++i) {
        const Pt from = points[i - 1].at, to = points[i % bumps].at;
        // The radius must exceed half the chord for the arc to span it: a chord of 40 gets 22.4 to
        // 27.2. The modulo brings the last bump back to the first point.
        body.outline.arc(length(to - from) * rng.uniform(0.56, 0.68), true, to);
    }
    body.outline.close();
    return body;
}

Body burst_body(Box b, int spikes, double inner, double jitter, std::uint32_t seed) {
    Body body = framed(b);
    body.outline.polygon(starburst(body.centre, body.rx, body.ry, spikes, inner, jitter, 0.5, seed));
    return body;
}

Body jagged_body(Box b, int teeth, double depth, bool boxy, std::uint32_t seed) {
    Body body = framed(b);
    Rng rng(seed);
    std::vector<Pt> points;
    for (const RingPoint& r : ring(b, boxy ? 4.5 : 2, 2 * teeth, 0)) {
        // Even points are tips on the curve and odd ones valleys, pushed inwards by 0.8 to 1.2
        // times `depth`. Two points per tooth keep the count even, so the closing edge also joins
        // a valley to a tip.
        const bool valley = points.size() % 2 == 1;
        points.push_back(valley ? r.at - r.normal * (depth * rng.uniform(0.8, 1.2)) : r.at);
    }
    body.outline.polygon(points);
    return body;
}

Body wavy_body(Box b, int waves, double depth) {
    Body body = framed(b);
    const double d = depth / 2;
    const Box inner{b.x0 + d, b.y0 + d, b.x1 - d, b.y1 - d};
    std::vector<Pt> points;
    const int count = waves * 4;
    const auto r = ring(inner, 2.2, count, 0);
    // Four points make a wave, with offsets 0, +d, 0, -d. As the ring is inset by d, crests come
    // back out to about the box and troughs lie 2d = `depth` further in.
    for (int i = 0; i < count; ++i) points.push_back(r[i].at + r[i].normal * (d * std::sin(i * kPi / 2)));
    body.outline.smooth_closed(points);
    return body;
}

Body wobbly_body(Box b, double radius, double wobble, std::uint32_t seed) {
    Body body = framed(b);
    Rng rng(seed);
    // The radius only chooses how square the superellipse is; it is not drawn as a corner radius.
    const double p = radius < 20 ? 6 : 4;
    std::vector<Pt> points;
    // Offsets are never positive, so the points move inwards only and stay within the box.
    for (const RingPoint& r : ring(b, p, 28, 0)) points.push_back(r.at + r.normal * rng.uniform(-wobble, 0));
    body.outline.smooth_closed(points);
    return body;
}

Body icicle_body(Box b, int icicles, double length, bool drips, std::uint32_t seed) {
    Body body = framed(b);
    Rng rng(seed);
    const double r = 18, k = 0.5522848 * r;
    // The lower edge hangs from `base`; the icicles hang below it to the box's bottom.
    const double base = b.y1 - length;
    PathData& d = body.outline;
    d.move({b.x0 + r, b.y0}).line({b.x1 - r, b.y0});
    d.cubic({b.x1 - r + k, b.y0}, {b.x1, b.y0 + r - k}, {b.x1, b.y0 + r});
    d.line({b.x1, base - r});
    d.cubic({b.x1, base - r + k}, {b.x1 - r + k, base}, {b.x1 - r, base});
    const double span = (b.x1 - b.x0 - 2 * r) / icicles;
    for (int i = 0; i < icicles; ++i) {
        // Each hangs from part of its span, the rest of the edge stays straight.
        const double xa = b.x1 - r - i * span, xb = xa - span;
        // Even the widest, most shifted icicle stays in its own span: with a span of 40, half of w
        // is at most 14 and the shift at most 4, which makes 18 of the 20 available.
        const double w = span * rng.uniform(0.5, 0.7), xm = (xa + xb) / 2 + rng.uniform(-0.1, 0.1) * span;
        const double drop = length * rng.uniform(0.4, 1.0);
        d.line({xm + w / 2, base});
        if (drips) {
            const double bulb = w * 0.34;
            d.cubic({xm + w * 0.2, base}, {xm + bulb, base + drop * 0.3}, {xm + bulb, base + drop - bulb});
            // The chord is exactly twice the radius, so the arc is a half circle whose lowest
            // point lies at base + drop.
            d.arc(bulb, true, {xm - bulb, base + drop - bulb});
            d.cubic({xm - bulb, base + drop * 0.3}, {xm - w * 0.2, base}, {xm - w / 2, base});
        } else {
            d.quad({xm + w * 0.1, base + drop * 0.5}, {xm, base + drop});
            d.quad({xm - w * 0.1, base + drop * 0.5}, {xm - w / 2, base});
        }
    }
    d.cubic({b.x0 + r - k, base}, {b.x0, base - r + k}, {b.x0, base - r});
    d.line({b.x0, b.y0 + r});
    d.cubic({b.x0, b.y0 + r - k}, {b.x0 + r - k, b.y0}, {b.x0 + r, b.y0});
    d.close();
    // The ellipse covers only the slab above `base`, so tails are rooted there and not among the
    // icicles.
    body.centre.y = (b.y0 + base) / 2;
    body.ry = (base - b.y0) / 2;
    return body;
}

PathData heart_path(Pt c, double w, double h) {
    const double x0 = c.x - w / 2, y0 = c.y - h / 2;
    auto at = [&](double u, double v) { return Pt{x0 + u * w, y0 + v * h}; };
    PathData d;
    d.move(at(0.5, 0.22));
    d.cubic(at(0.5, 0.08), at(0.64, 0), at(0.78, 0));
    d.cubic(at(0.93, 0), at(1, 0.13), at(1, 0.3));
    d.cubic(at(1, 0.58), at(0.7, 0.78), at(0.5, 1));
    d.cubic(at(0.3, 0.78), at(0, 0.58), at(0, 0.3));
    d.cubic(at(0, 0.13), at(0.07, 0), at(0.22, 0));
    d.cubic(at(0.36, 0), at(0.5, 0.08), at(0.5, 0.22));
    return d.close();
}

Body heart_body(Box b) {
    Body body = framed(b);
    body.outline = heart_path(b.centre(), b.x1 - b.x0, b.y1 - b.y0);
    // The heart narrows towards its point, so the ellipse is raised and shrunk: it reaches from
    // 0.07 to 0.77 of the height.
    body.centre.y = b.y0 + 0.42 * (b.y1 - b.y0);
    body.rx *= 0.85;
    body.ry *= 0.7;
    return body;
}

Pt body_point(const Body& body, Pt toward, double depth) {
    const Pt d = toward - body.centre;
    // e is the distance in units of the ellipse. With rx = 100 and a target 200 to the right, e is
    // 2, and depth 0.55 gives a point 55 out, however far the target is. A target at the centre
    // has no direction and returns the centre.
    const double e = std::hypot(d.x / body.rx, d.y / body.ry);
    return e > 0 ? body.centre + d * (depth / e) : body.centre;
}

PathData tail_outline(const Body& body, const Tail& tail) {
    PathData d;
    if (tail.kind == TailKind::Bubbles || tail.kind == TailKind::Hearts) return d;
    const Pt root = body_point(body, tail.tip, 0.55);
    const Pt way = tail.tip - root;
    const double len = length(way);
    const Pt n = perp(unit(way));
    const double hw = tail.width / 2;
    const Pt p1 = root + n * hw, p2 = root - n * hw;
    switch (tail.kind) {
        case TailKind::Curved:
        case TailKind::Straight: {
            // Both sides get the same bow, so the tail bends without changing its taper, and the
            // sign of `bend` picks the side. At length 100 and bend 0.18 the control points move
            // 18, the middle of the curve 9.
            const Pt bow = n * (tail.kind == TailKind::Curved ? tail.bend * len : 0);
            d.move(p1).quad(lerp(p1, tail.tip, 0.55) + bow, tail.tip);
            d.quad(lerp(p2, tail.tip, 0.55) + bow, p2).close();
            break;
        }
        case TailKind::Elbow: {
            const Pt knee = lerp(root, tail.tip, 0.62) + n * (tail.bend * len);
            d.polygon({p1, knee + n * (hw * 0.42), tail.tip, knee - n * (hw * 0.42), p2});
            break;
        }
        case TailKind::Lightning: {
            // A bolt of two pieces past the body's edge: the upper one narrows
            // to a step, the lower one leans back to the tip.
            const Pt edge = body_point(body, tail.tip, 1.0);
            const Pt u = unit(tail.tip - edge), side = perp(u);
            const double reach = length(tail.tip - edge);
            auto at = [&](double x, double y) { return edge + side * (x * hw) + u * (y * reach); };
            // x counts half widths and y the way from the ellipse to the tip, so the steps show
            // past the edge however deep the root lies.
            d.polygon({p1, p2, at(-0.25, 0.5), at(-0.85, 0.42), tail.tip, at(0.15, 0.58), at(0.75, 0.66)});
            break;
        }
        default:
            break;
    }
    return d;
}

std::vector<PathData> tail_trail(const Body& body, const Tail& tail) {
    std::vector<PathData> out;
    if (tail.kind != TailKind::Bubbles && tail.kind != TailKind::Hearts) return out;
    const Pt edge = body_point(body, tail.tip, 1.0);
    const Pt u = unit(tail.tip - edge);
    const double r0 = tail.width * 0.36, r1 = r0 * 0.68, r2 = r0 * 0.44;
    // Bubbles are a little wider than tall: the last one ends at the tip every way.
    const Pt c0 = edge + u * (r0 + 3), c2 = tail.tip - u * (r2 * 1.2);
    // The middle bubble leaves equal gaps on both sides.
    const double gap = (length(c2 - c0) - r0 - 2 * r1 - r2) / 2;
    // With width 26 the radii are about 9.4, 6.4 and 4.1. If c0 and c2 are 60 apart, the gap is
    // 16.9 and c1 lies 32.6 from c0.
    const Pt c1 = c0 + u * (r0 + gap + r1);
    const Pt centres[] = {c0, c1, c2};
    const double radii[] = {r0, r1, r2};
    for (int i = 0; i < 3; ++i) {
        PathData d;
        if (tail.kind == TailKind::Hearts) {
            d = heart_path(centres[i], radii[i] * 2.3, radii[i] * 2.1);
        } else {
            d.ellipse(centres[i], radii[i] * 1.2, radii[i]);
        }
        out.push_back(d);
    }
    return out;
}

}  // namespace art
