// The speech balloons. Each is drawn for a 220 x 130 frame with its own tails
// and an opaque interior: outlines are stroked at twice their width and the
// fills laid over them, so tails and body share one joined outline.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "balloon_parts.h"

namespace art {
namespace {

// Builds the speech balloon drawings from a hand-written table and turns each into SVG text.
// balloons() describes an entry as a body, its tails and a Look; speech_drawings() walks that list
// and hands each entry to draw(), which paints into a Document of its own, so drawings share no
// state. draw() works from back to front: emphasis strokes, shadow, joined outlines, their fills,
// trail shapes, scroll rolls, gloss. That order matters, because the fills hide the inner half of
// the outlines and the later steps lie on the finished paper.
constexpr int kWidth = 220, kHeight = 130;
const std::string kInk = "#1F2328";

enum class Outline { Single, Double, Dashed };
enum class Fill { Flat, Radial, Vertical };

// The defaults alone give white paper inside a solid 3 unit outline, so an entry sets only what
// differs.
struct Look {
    std::string paper = "#FFFFFF";  // the interior
    // Has to be set when fill is not Flat, since it becomes the gradient's last stop. Scroll rolls
    // use it as their face colour even on Flat paper.
    std::string paper2;             // the gradient's edge (radial) or bottom (vertical)
    Fill fill = Fill::Flat;
    std::string ink = kInk;
    double line = 3;
    Outline outline = Outline::Single;
    std::string dash = "14 9";  // of the doubled stroke, for dashed outlines
    bool shadow = false;        // a flat offset shadow in `shade`
    std::string shade = kInk;   // also the darker side of scroll rolls
    // Meant to point right and down: draw() takes it off the right and bottom limits for tail
    // tips, not off the left and top ones.
    Pt offset{4, 5};
    bool sharp = false;   // mitred corners
    bool gloss = false;   // a highlight on the upper left
    bool shouts = false;  // emphasis strokes round the body
    bool scroll = false;  // rolled ends
};

struct Balloon {
    // Used for the file name and not by draw(). Two balloons with the same number would produce
    // two entries with the same path.
    int number;
    Body body;
    std::vector<Tail> tails;
    Look look;
};

// The tail helpers fill Tail in the order kind, tip, width, bend; those without a bend parameter
// pass 0.
Tail curved(Pt tip, double width = 28, double bend = 0.18) {
    return {TailKind::Curved, tip, width, bend};
}
Tail straight(Pt tip, double width = 28) {
    return {TailKind::Straight, tip, width, 0};
}
Tail elbow(Pt tip, double width = 26, double bend = 0.22) {
    return {TailKind::Elbow, tip, width, bend};
}
Tail bolt(Pt tip, double width = 30) {
    return {TailKind::Lightning, tip, width, 0};
}
Tail bubbles(Pt tip, double width = 30) {
    return {TailKind::Bubbles, tip, width, 0};
}
Tail hearts(Pt tip, double width = 30) {
    return {TailKind::Hearts, tip, width, 0};
}

Look look_of(const std::string& paper, const std::string& ink = kInk, double line = 3) {
    Look l;
    l.paper = paper;
    l.ink = ink;
    l.line = line;
    return l;
}
// The with_ helpers change their own copy of the Look and return it, so calls can be nested and
// the caller's Look stays as it was.
Look with_shadow(Look l, const std::string& shade = kInk) {
    l.shadow = true;
    l.shade = shade;
    return l;
}
Look with_outline(Look l, Outline o) {
    l.outline = o;
    return l;
}
Look with_fill(Look l, Fill f, const std::string& paper2) {
    l.fill = f;
    l.paper2 = paper2;
    return l;
}

// A shape of the balloon; only bodies take mitred corners: tails stay round
// at their tips, so they can reach close to the drawing's edge.
struct Shape {
    PathData d;
    bool sharp = false;
};

// Radial strokes of emphasis in the free space round the body, away from its tails.
void draw_shouts(Document& doc, const Balloon& b) {
    PathData d;
    constexpr int kRays = 18;
    for (int i = 0; i < kRays; ++i) {
        // The half step puts the rays at 10, 30, 50 degrees and so on, so none runs exactly level.
        const double a = 2 * kPi * (i + 0.5) / kRays;
        const Pt dir{std::cos(a), std::sin(a)};
        // A target outside the body for body_point(); scaling by both radii spreads the targets
        // over an ellipse with the body's proportions.
        const Pt far = b.body.centre + Pt{dir.x * b.body.rx * 2, dir.y * b.body.ry * 2};
        bool near_tail = false;
        for (const Tail& t : b.tails) {
            const Pt to = unit(t.tip - b.body.centre);
            // The dot product of two unit vectors is the cosine of the angle between them, so 0.8
            // means within about 37 degrees. A ray at 50 degrees is dropped for a tail at 30
            // degrees (cosine 0.94) and kept for one at 10 (0.77).
            if (to.x * dir.x + to.y * dir.y > 0.8) near_tail = true;
        }
        if (near_tail) continue;
        // Even rays get the larger factor, so long and short strokes alternate from a common
        // start.
        const Pt p1 = body_point(b.body, far, 1.1), p2 = body_point(b.body, far, i % 2 ? 1.24 : 1.32);
        const double m = 4;
        // A ray ending within 4 units of the frame is dropped whole, not shortened. Half of the
        // 2.4 stroke is 1.2, so the ends of the remaining rays are not cut off.
        if (p2.x < m || p2.y < m || p2.x > kWidth - m || p2.y > kHeight - m) continue;
        d.move(p1).line(p2);
    }
    if (!d.empty()) doc.path(d, stroke(b.look.ink, 2.4));
}

// The rolled ends of a scroll, laid over the ends of its sheet: a roll with a
// shaded outer side and an end cap showing the coil at top and bottom.
void draw_scroll_rolls(Document& doc, const Balloon& b) {
    const Look& look = b.look;
    // The rolls stand 8 units taller than the sheet at both ends, which lets them hide its
    // corners.
    const double top = b.body.centre.y - b.body.ry - 8, bottom = b.body.centre.y + b.body.ry + 8;
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? b.body.centre.x - b.body.rx : b.body.centre.x + b.body.rx;
        // Points away from the sheet, so one set of offsets serves both rolls: the stripe covers x
        // - 7.5 to x - 3 on the left and x + 3 to x + 7.5 on the right.
        const double out = side == 0 ? -1 : 1;
        PathData roll;
        roll.move({x - 9, top}).line({x + 9, top}).line({x + 9, bottom}).line({x - 9, bottom}).close();
        const Paint p = outlined(look.paper2, look.ink, look.line);
        doc.path(roll, p);
        PathData stripe;
        stripe.move({x + out * 3, top}).line({x + out * 7.5, top}).line({x + out * 7.5, bottom});
        stripe.line({x + out * 3, bottom}).close();
        doc.path(stripe, fill(look.shade));
        // The stripe runs to the very ends of the roll and covers the inner half of the outline
        // there, so the outline is stroked again on top.
        doc.path(roll, stroke(look.ink, look.line));
        // The caps are as wide as the roll and come after it, so they cover its straight ends.
        for (double y : {top, bottom}) {
            PathData cap;
            cap.ellipse({x, y}, 9, 3.4);
            doc.path(cap, p);
            PathData coil;
            // Two arcs, the second one tighter, suggest the coil. The thinner line keeps it
            // readable inside a cap only 6.8 high: 1.43 for an outline of 2.6.
            coil.move({x - 4.5, y}).arc(2.6, true, {x + 0.7, y - 1.2}).arc(1.6, true, {x + 0.6, y + 1.2});
            doc.path(coil, stroke(look.ink, look.line * 0.55));
        }
    }
}

std::string draw(const Balloon& b) {
    const Look& look = b.look;
    Document doc(kWidth, kHeight);
    std::string paper = look.paper;
    if (look.fill == Fill::Radial) {
        // The radius follows ry and the last argument stretches it by rx / ry, so the colours end
        // 5 percent beyond the body's radii in both directions. The first half stays plain paper.
        doc.radial_gradient("paper", b.body.centre, b.body.ry * 1.05,
                            {{0, look.paper}, {0.5, look.paper}, {1, look.paper2}}, b.body.rx / b.body.ry);
        paper = "url(#paper)";
    } else if (look.fill == Fill::Vertical) {
        // Only y differs between the two ends, so x has no effect. Past the last stop SVG carries
        // on its colour, which is what a tail below the body receives.
        doc.linear_gradient("paper", {0, b.body.centre.y - b.body.ry}, {0, b.body.centre.y + b.body.ry},
                            {{0, look.paper}, {0.3, look.paper}, {1, look.paper2}});
        paper = "url(#paper)";
    }
    // For a line of 3 the gap is 2.7, the outer ring 2.4 and reach 8.1. reach is how far the
    // painted outline extends beyond the path itself.
    const double gap = look.line * 0.9, outer = look.line * 0.8;
    const double reach = look.outline == Outline::Double ? look.line + gap + outer : look.line;
    // Tips stay far enough inside the drawing for their outline and the shadow to show whole.
    const double margin = reach + 2;
    const Pt shift = look.shadow ? look.offset : Pt{};
    std::vector<Shape> joined, trail;
    // t is a copy: the geometry gets the clamped tip, while draw_shouts() still sees the tip as
    // written in the table.
    for (Tail t : b.tails) {
        t.tip.x = std::clamp(t.tip.x, margin, kWidth - margin - shift.x);
        // In balloon 14 the line is 3.4, so margin is 5.4; with the shadow's 5 the tip is held at
        // y = 119.6 instead of 126.
        t.tip.y = std::clamp(t.tip.y, margin, kHeight - margin - shift.y);
        PathData d = tail_outline(b.body, t);
        // A tail can add to either list or to both: its outline merges with the body, while its
        // trail consists of separate shapes. An empty outline is left out.
        if (!d.empty()) joined.push_back({d});
        for (PathData& s : tail_trail(b.body, t)) trail.push_back({s});
    }
    // The body is the one shape that takes over the sharp setting.
    joined.push_back({b.body.outline, look.sharp});

    // Painted first, so that the shadow and the balloon cover any stroke they overlap.
    if (look.shouts) draw_shouts(doc, b);
    if (look.shadow) {
        // At opacity 1 the group serves only to move its content; without it every path would have
        // to be shifted.
        doc.begin_group(1, look.offset);
        for (const auto* list : {&joined, &trail})
            for (const Shape& s : *list) {
                // Fill and stroke share one colour at the full outer width, which gives the
                // silhouette of the balloon including its outline. Corners are mitred only when
                // the balloon's outermost line is, and the shadow stays solid under a dashed
                // outline.
                doc.path(s.d, outlined(look.shade, look.shade, 2 * reach,
                                       !s.sharp || look.outline == Outline::Double));
            }
        doc.end_group();
    }
    // Outlines of all joined shapes first, fills after, so no outline shows inside.
    auto outline_and_fill = [&](const std::vector<Shape>& shapes) {
        for (const Shape& s : shapes) {
            // The outer rings of a double outline are round: mitred, they would
            // reach far past sharp points.
            if (look.outline == Outline::Double) {
                // Strokes are stacked from wide to narrow. With a line of 3 they are 16.2 of ink,
                // 11.4 of paper and 6 of ink, which leaves 2.4 of ink, 2.7 of paper and 3 of ink
                // outside the path, counted inwards.
                doc.path(s.d, stroke(look.ink, 2 * reach));
                // On a gradient fill the gap takes paper2, the colour the gradient reaches at its
                // end.
                doc.path(s.d,
                         stroke(look.fill == Fill::Flat ? look.paper : look.paper2, 2 * (look.line + gap)));
            }
            Paint line = stroke(look.ink, 2 * look.line, !s.sharp);
            if (look.outline == Outline::Dashed) line.dash = look.dash;
            doc.path(s.d, line);
        }
        // The gradient is laid out in drawing coordinates, so tails and body sample the same one
        // and meet without a step in colour.
        for (const Shape& s : shapes) doc.path(s.d, fill(paper));
    };
    outline_and_fill(joined);
    // Each trail shape gets its own pass, so it keeps a complete outline and would cover an
    // earlier one it touches. In a single pass, touching shapes would melt together.
    for (const Shape& s : trail) outline_and_fill({s});
    if (look.scroll) draw_scroll_rolls(doc, b);
    if (look.gloss) {
        std::vector<Pt> arc;
        // With y pointing down, 196 to 244 degrees lies in the upper left quarter; steps of 8 give
        // seven points. The factors 0.8 and 0.74 pull the arc inside an oval with the body's
        // radii.
        for (int deg = 196; deg <= 244; deg += 8) {
            const double a = deg * kPi / 180;
            arc.push_back(b.body.centre + Pt{std::cos(a) * b.body.rx * 0.8, std::sin(a) * b.body.ry * 0.74});
        }
        PathData shine;
        shine.smooth_open(arc);
        doc.path(shine, stroke("#FFFFFF", 5));
        // The dot sits on the same ellipse, 12 degrees beyond the end of the arc.
        const double a = 256 * kPi / 180;
        PathData dot;
        dot.circle(b.body.centre + Pt{std::cos(a) * b.body.rx * 0.8, std::sin(a) * b.body.ry * 0.74}, 2.6);
        doc.path(dot, fill("#FFFFFF"));
    }
    return doc.finish();
}

// The sheet of a scroll: its long edges sag a little.
Body scroll_body(Box b) {
    Body body;
    body.centre = b.centre();
    body.rx = b.rx();
    body.ry = b.ry();
    const double w = b.x1 - b.x0;
    // Both long edges follow the same shallow wave, since the lower one is the upper one traced
    // backwards. The sheet therefore keeps its height all along, and the handles of 5 move an edge
    // by only about 1.4.
    body.outline.move({b.x0, b.y0})
        .cubic({b.x0 + w * 0.3, b.y0 + 5}, {b.x0 + w * 0.7, b.y0 - 5}, {b.x1, b.y0})
        .line({b.x1, b.y1})
        .cubic({b.x0 + w * 0.7, b.y1 - 5}, {b.x0 + w * 0.3, b.y1 + 5}, {b.x0, b.y1})
        .close();
    return body;
}

// The order here is the order of the results, while the numbers are written by hand and need not
// be consecutive: 47 follows 45.
std::vector<Balloon> balloons() {
    // Boxes for a body that leaves room for its tails below, to the left, to the right or above.
    const Box below{6, 6, 214, 102}, below_shade{5, 5, 209, 98};
    // A tail at the side gets a strip 40 units wide; one at the top gets 30.
    const Box left{40, 6, 214, 122}, right{6, 6, 180, 122};
    const Box above{6, 30, 214, 124};
    const std::string cream = "#FFF8E7", butter = "#FFF4B8", sky = "#E6F3FF", mint = "#E5F7EC";
    const std::string blush = "#FFE6EE", lilac = "#F0EAFF", parchment = "#F8EBCB", ice = "#E8F7FD";
    const std::string peach = "#FFE9D6";

    std::vector<Balloon> list;
    auto add = [&](int n, Body body, std::vector<Tail> tails, Look look) {
        list.push_back({n, std::move(body), std::move(tails), std::move(look)});
    };
    // Ovals and rounded boxes with tails every way.
    add(1, oval_body(below), {curved({36, 126})}, look_of("#FFFFFF"));
    add(2, oval_body(below_shade), {curved({178, 122}, 28, -0.2)},
        with_shadow(look_of("#FFFFFF"), "#B9C6D8"));
    add(3, rounded_body(below, 22), {straight({104, 127}, 30)}, look_of("#FFFFFF"));
    add(4, rounded_body(below_shade, 18), {curved({40, 122})}, with_shadow(look_of(cream)));
    add(5, oval_body(left), {curved({8, 108}, 26, 0.16)}, look_of(butter));
    add(6, oval_body(right), {curved({213, 110}, 26, -0.16)}, look_of(sky, "#1D3A6B"));
    add(7, oval_body(above), {curved({34, 4}, 28, -0.18)}, look_of("#FFFFFF"));
    add(8, rounded_body(above, 24), {straight({186, 4}, 30)}, look_of(mint, "#14532D"));
    // Thought clouds with trails of bubbles.
    add(9, cloud_body({8, 6, 212, 98}, 13, 9), {bubbles({30, 124})}, look_of("#FFFFFF"));
    add(10, cloud_body({8, 6, 212, 98}, 15, 10), {bubbles({192, 124})}, look_of(lilac, "#4C1D95"));
    add(11, cloud_body({40, 30, 214, 124}, 14, 11), {bubbles({10, 6}, 28)}, look_of(mint, "#14532D"));
    // Bursts and shouts.
    add(12, burst_body({9, 8, 211, 104}, 18, 0.8, 0.06, 12), {straight({38, 126}, 24)},
        with_outline(
            [] {
                Look l = look_of("#FFFFFF");
                l.sharp = true;
                return l;
            }(),
            Outline::Single));
    {
        Look l = look_of(butter, "#B3261E", 3.2);
        l.sharp = true;
        l.shouts = true;
        // The box is narrower than for the other bursts, leaving room for the emphasis strokes at
        // the sides.
        add(13, burst_body({30, 14, 190, 102}, 16, 0.76, 0.08, 13), {straight({184, 126}, 16)}, l);
    }
    {
        Look l = with_shadow(look_of("#FFF1A8", kInk, 3.4), "#E53935");
        l.sharp = true;
        add(14, burst_body({15, 8, 199, 100}, 12, 0.8, 0.08, 14), {bolt({44, 126}, 36)}, l);
    }
    // Electric and radio voices.
    {
        Look l = look_of(sky, "#1D3A6B");
        l.sharp = true;
        add(15, jagged_body({6, 6, 214, 96}, 30, 6, false, 15), {bolt({40, 126}, 36)}, l);
    }
    {
        Look l = look_of(mint, "#14532D");
        l.sharp = true;
        add(16, jagged_body({6, 6, 178, 122}, 28, 5, true, 16), {bolt({214, 116}, 36)}, l);
    }
    // Whispers.
    add(17, oval_body(below), {curved({36, 126})},
        with_outline(look_of("#FFFFFF", "#475569", 2.4), Outline::Dashed));
    add(18, rounded_body({6, 6, 176, 122}, 20), {curved({214, 118}, 34, -0.2)},
        with_outline(look_of("#F1F5F9", "#475569", 2.4), Outline::Dashed));
    // Double outlines.
    add(19, oval_body({10, 10, 210, 100}), {curved({182, 126}, 28, -0.2)},
        with_outline(look_of("#FFFFFF"), Outline::Double));
    add(20, rounded_body({10, 10, 210, 96}, 14), {straight({40, 127}, 34)},
        with_outline(look_of(cream, "#1E3A8A", 2.6), Outline::Double));
    // Scrolls.
    {
        Look l = look_of(parchment, "#6B4423", 2.6);
        l.paper2 = "#E8CE93";
        l.shade = "#D2AE68";
        l.scroll = true;
        add(21, scroll_body({30, 16, 190, 98}), {curved({56, 126}, 24)}, l);
        // add() took its own copy of l, so balloon 21 keeps its colours. The line width and the
        // scroll flag carry over to 22.
        l.paper = "#FFF9E9";
        l.paper2 = "#F1DDB0";
        l.shade = "#DDBF82";
        l.ink = "#3F2A14";
        add(22, scroll_body({30, 14, 190, 100}), {straight({170, 127}, 24)}, l);
    }
    // Hearts.
    add(23, heart_body({34, 5, 186, 120}), {hearts({22, 124}, 28)}, look_of(blush, "#B4234D"));
    add(24, heart_body({42, 4, 192, 114}), {curved({196, 126}, 22, -0.2)},
        with_shadow(look_of("#FFFFFF", "#C2185B"), "#F8BBD0"));
    // More outlines and tails.
    add(25, rounded_body(below, 44), {elbow({70, 127}, 28)}, look_of("#FFFFFF"));
    add(26, octagon_body(below, 22), {straight({40, 126}, 28)}, look_of(butter));
    add(27, wavy_body({6, 6, 214, 102}, 14, 8), {curved({110, 127}, 24, 0.3)}, look_of(mint, "#166534"));
    add(28, icicle_body({6, 6, 184, 116}, 6, 26, false, 28), {curved({214, 100}, 24, -0.16)},
        look_of(ice, "#0E5A8A"));
    add(29, icicle_body({40, 6, 214, 124}, 4, 28, true, 29), {curved({6, 40}, 24, 0.2)},
        look_of("#EAFBE7", "#2F6B1F"));
    add(30, oval_body(below), {curved({34, 126})},
        with_fill(look_of("#FFFFFF", kInk, 2.4), Fill::Radial, "#D9ECFF"));
    add(31, rounded_body(below_shade, 20), {curved({180, 122}, 28, -0.22)},
        with_shadow(with_fill(look_of("#FFFFFF"), Fill::Vertical, "#FFF0C2")));
    // Both tails are joined to the body in one pass, so all three share one outline.
    add(32, oval_body({6, 6, 214, 100}), {curved({30, 126}, 24), curved({190, 126}, 24, -0.18)},
        look_of("#FFFFFF"));
    add(33, rounded_body({34, 30, 214, 124}, 20), {curved({6, 104}, 24, 0.14), curved({200, 4}, 24, -0.16)},
        look_of(sky, "#1D3A6B"));
    add(34, oval_body({6, 6, 170, 108}), {curved({214, 126}, 12, -0.12)}, look_of("#FFFFFF"));
    {
        Look l = with_outline(look_of(lilac, "#5B21B6", 2.4), Outline::Dashed);
        // At a stroke of 4.8 this shows as dashes of 12.8 with gaps of 3.2. The bubbles of the
        // trail are dashed as well.
        l.dash = "8 8";
        add(35, cloud_body({8, 6, 212, 98}, 12, 35), {bubbles({40, 124})}, l);
    }
    {
        Look l = with_outline(look_of(peach, "#B3261E", 2.6), Outline::Double);
        l.sharp = true;
        // Only the inner line has mitred points. The wide outline also raises the margin to 9.02,
        // so the tip moves from y = 127 to 120.98.
        add(36, burst_body({12, 10, 206, 100}, 14, 0.8, 0.05, 36), {straight({186, 127}, 20)}, l);
    }
    {
        Look l = look_of("#FFF3E0", "#C2410C", 3.4);
        l.sharp = true;
        l.shouts = true;
        add(37, jagged_body({30, 10, 190, 98}, 12, 12, false, 37), {bolt({40, 126}, 36)}, l);
    }
    {
        Look l = with_shadow(look_of("#FFFFFF", kInk, 4));
        l.sharp = true;
        add(38, rounded_body(below_shade, 2), {straight({150, 122}, 30)}, l);
    }
    add(39, wobbly_body({6, 6, 214, 102}, 24, 4, 39), {curved({60, 127}, 26, 0.25)}, look_of(cream));
    add(40, oval_body(above), {straight({110, 3}, 30)}, look_of("#FFFFFF"));
    add(41, rounded_body(left, 30), {curved({8, 10}, 26, -0.2)}, look_of(blush, "#9D174D"));
    {
        Look l = look_of(blush, "#9D174D");
        l.gloss = true;
        add(42, oval_body(below_shade), {curved({184, 122}, 28, -0.2)}, with_shadow(l, "#F9A8D4"));
    }
    add(43, cloud_body({6, 6, 214, 102}, 9, 43), {curved({44, 127}, 28, 0.2)}, look_of("#FFFFFF"));
    {
        Look l = look_of(sky, "#1D3A6B", 2.6);
        l.sharp = true;
        add(44, jagged_body({6, 6, 214, 96}, 22, 7, true, 44), {bolt({168, 126}, 36)}, l);
    }
    {
        Look l = with_shadow(look_of("#FFFFFF", kInk, 3.4));
        l.gloss = false;
        add(45, oval_body(below_shade), {curved({40, 122}, 30, 0.22)}, l);
    }
    add(47, rounded_body(below_shade, 26), {curved({176, 122}, 28, -0.18)},
        with_shadow(look_of(cream, kInk, 3), "#D6C8A8"));
    return list;
}

}  // namespace

// Returns paths paired with SVG text and writes nothing to disk itself.
std::vector<ArtFile> speech_drawings() {
    std::vector<ArtFile> files;
    for (const Balloon& b : balloons())
        files.push_back({"speech/modern/speech_" + std::to_string(b.number) + ".svg", draw(b)});
    return files;
}

}  // namespace art
