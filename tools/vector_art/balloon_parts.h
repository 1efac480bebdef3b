// The geometry of speech balloons: body outlines of many kinds and the tails
// that join them.
#pragma once

#include <vector>

#include "svg_kit.h"

namespace art {

// A balloon's body: its closed outline and the ellipse it roughly follows,
// which places the roots of its tails.
struct Body {
    PathData outline;
    Pt centre;
    double rx = 0, ry = 0;
};

// The box a body is drawn in.
struct Box {
    double x0, y0, x1, y1;
    Pt centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    double rx() const { return (x1 - x0) / 2; }
    double ry() const { return (y1 - y0) / 2; }
};

Body oval_body(Box b);
Body rounded_body(Box b, double radius);
// Corners cut off at 45 degrees.
Body octagon_body(Box b, double cut);
// Round bumps of about equal size round the ellipse.
Body cloud_body(Box b, int bumps, std::uint32_t seed);
// Spikes round the ellipse; `inner` is the valley radius as a fraction.
Body burst_body(Box b, int spikes, double inner, double jitter, std::uint32_t seed);
// Small sharp teeth round the ellipse or round the rounded box.
Body jagged_body(Box b, int teeth, double depth, bool boxy, std::uint32_t seed);
// A smooth edge rippling in `waves` waves.
Body wavy_body(Box b, int waves, double depth);
// A rounded box drawn with a slightly unsteady hand.
Body wobbly_body(Box b, double radius, double wobble, std::uint32_t seed);
// A rounded box whose lower edge hangs in icicles (or round drips).
Body icicle_body(Box b, int icicles, double length, bool drips, std::uint32_t seed);
Body heart_body(Box b);

// The point inside the body's ellipse at `depth` of the way from its centre
// towards `toward` (1 lies on the ellipse).
Pt body_point(const Body& body, Pt toward, double depth);

enum class TailKind { Curved, Straight, Elbow, Lightning, Bubbles, Hearts };

struct Tail {
    TailKind kind = TailKind::Curved;
    Pt tip;
    double width = 26;   // across its root
    double bend = 0.18;  // sideways bow of a curved or elbow tail, as a fraction of its length
};

// A tail's outline: its root lies deep inside the body, so that the body's
// fill hides it and the outlines join. Empty for trails of bubbles.
PathData tail_outline(const Body& body, const Tail& tail);
// The separate shapes of a trail (bubbles, hearts) from the body's edge to the tip.
std::vector<PathData> tail_trail(const Body& body, const Tail& tail);

PathData heart_path(Pt centre, double width, double height);

}  // namespace art
