// The seven named drawings: two starbursts, smoke wisps, the divider bar and
// one badge design carrying the numerals 1 to 3.
#include <cmath>

#include "art.h"

namespace art {
namespace {

const std::string kInk = "#1F2328";

std::string starburst_bam() {
    Document doc(320, 260);
    const Pt c{160, 130};
    doc.linear_gradient("red", {0, 20}, {0, 240}, {{0, "#FF4B3E"}, {1, "#D81E28"}});
    doc.linear_gradient("yellow", {0, 60}, {0, 200}, {{0, "#FFF176"}, {1, "#FFC928"}});
    PathData shape;
    shape.polygon(starburst(c, 150, 120, 20, 0.7, 0.08, 0.0, 7));
    doc.path(shape, outlined("url(#red)", kInk, 6));
    PathData inner;
    inner.polygon(starburst(c, 98, 76, 20, 0.72, 0.07, 0.5, 19));
    doc.path(inner, outlined("url(#yellow)", kInk, 4));
    return doc.finish();
}

std::string starburst_red() {
    Document doc(320, 240);
    const Pt c{160, 120};
    PathData shape;
    shape.polygon(starburst(c, 152, 112, 16, 0.62, 0.12, 0.0, 3));
    doc.path(shape, outlined("#FF6F61", kInk, 6));
    PathData light;
    // Seed and spike count equal those of the outer burst, so each light spike uses the same
    // random draw as the one around it.
    light.polygon(starburst(c + Pt{-4, -5}, 104, 74, 16, 0.7, 0.08, 0.0, 3));
    doc.path(light, fill("#FF9A8B"));
    return doc.finish();
}

// Samples a smooth open curve through `knots` (Catmull-Rom) at `steps` points per span.
std::vector<Pt> sample_curve(const std::vector<Pt>& knots, int steps) {
    // `knots` must not be empty. The end knots stand in for their missing neighbours. Each span
    // stops short of its last knot, which the next span supplies, so only the final knot is added
    // by hand: 6 knots at 6 steps give 31 points.
    std::vector<Pt> out;
    const std::size_t n = knots.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Pt p0 = knots[i == 0 ? 0 : i - 1], p1 = knots[i], p2 = knots[i + 1];
        const Pt p3 = knots[i + 2 < n ? i + 2 : n - 1];
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                           (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                          0.5);
        }
    }
    out.push_back(knots.back());
    return out;
}

// A rising wisp: a ribbon along the curve that starts thin, spreads in soft
// swells and thins again into the curl at its end.
PathData wisp(const std::vector<Pt>& knots, double width, double swells) {
    // At least two knots are needed, because t divides by n - 1.
    const std::vector<Pt> line = sample_curve(knots, 6);
    const std::size_t n = line.size();
    std::vector<Pt> left, right;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n - 1);
        // The direction comes from the neighbours on both sides, or from one side at the ends.
        const Pt d = unit(line[i + 1 < n ? i + 1 : i] - line[i > 0 ? i - 1 : i]);
        // Zero at both ends; the power moves the sine's peak forward to t of about 0.37, and the
        // last factor thins the upper part. The 1.5 added to w below keeps the ends from
        // collapsing to nothing.
        const double body = std::sin(kPi * std::pow(t, 0.7)) * (1 - 0.55 * t);
        const double ripple = 1 + 0.22 * std::sin(t * swells * 2 * kPi);
        const double w = width * body * ripple + 1.5;
        left.push_back(line[i] + perp(d) * (w * 0.55));
        // Dividing by `ripple` takes the swell out again on this side, so just the left edge
        // billows.
        right.push_back(line[i] - perp(d) * (w * 0.45 / ripple));
    }
    std::vector<Pt> ring = left;
    // Up the left edge and back down the right, to make one loop. The index is unsigned, so it is
    // tested before it is decremented.
    for (std::size_t i = n; i-- > 0;) ring.push_back(right[i]);
    std::vector<Pt> thinned;
    for (std::size_t i = 0; i < ring.size(); i += 2) thinned.push_back(ring[i]);
    PathData d;
    d.smooth_closed(thinned);
    return d;
}

// A billow: round bumps on an ellipse, as one outline.
PathData billow(Pt c, double rx, double ry, int bumps, double turn) {
    std::vector<Pt> points;
    for (int i = 0; i < bumps; ++i) {
        // `turn` is counted in bumps: 0.5 rotates the billow by half a bump.
        const double a = 2 * kPi * (i + turn) / bumps;
        points.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
    PathData d;
    d.move(points[0]);
    for (int i = 1; i <= bumps; ++i) {
        const Pt from = points[i - 1], to = points[i % bumps];
        d.arc(length(to - from) * 0.62, true, to);
    }
    return d.close();
}

// `r` is the horizontal radius on which the bumps meet; the bumps themselves reach beyond it.
struct Puff {
    Pt centre;
    double r;
};

// One wisp: billows shrinking as they rise, lit on their upper left, and a
// thin curl where the smoke thins out.
void smoke_wisp(Document& doc, const std::vector<Puff>& puffs, const std::vector<Pt>& curl, double curl_width,
                double opacity) {
    // The opacity belongs to the group, so overlapping puffs do not add up to darker patches.
    doc.begin_group(opacity);
    // The curl is drawn first, and its first knot lies inside the top puff, which hides the thin
    // start.
    doc.path(wisp(curl, curl_width, 1), fill("#64748B"));
    PathData body, light;
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        const Puff& p = puffs[i];
        // Each puff is turned 0.3 of a bump further than the one below, so their bumps do not line
        // up.
        body.append(billow(p.centre, p.r, p.r * 0.86, 7, 0.3 * double(i)));
        light.append(billow(p.centre + Pt{-p.r * 0.18, -p.r * 0.2}, p.r * 0.66, p.r * 0.56, 6, 0.5));
    }
    doc.path(body, fill("#64748B"));
    doc.path(light, fill("#7F8CA1"));
    doc.end_group();
}

std::string smoke_wisps() {
    Document doc(240, 240);
    smoke_wisp(doc, {{{80, 196}, 38}, {{104, 160}, 31}, {{90, 126}, 25}, {{104, 98}, 19}, {{96, 76}, 14}},
               {{98, 82}, {104, 50}, {134, 32}, {158, 44}, {152, 66}, {136, 62}}, 13, 0.6);
    smoke_wisp(doc, {{{168, 204}, 27}, {{186, 176}, 21}, {{172, 150}, 16}, {{184, 130}, 12}},
               {{182, 136}, {186, 108}, {208, 96}, {222, 108}, {214, 124}, {202, 118}}, 10, 0.45);
    return doc.finish();
}

std::string speed_divider() {
    Document doc(600, 24);
    PathData bar;
    // The right end is 4.8 high and its arc has radius 2.4, a half circle.
    bar.move({14, 4}).cubic({180, 4.5}, {420, 7.5}, {588, 9.6}).arc(2.4, true, {588, 14.4});
    bar.cubic({420, 16.5}, {180, 19.5}, {14, 20}).cubic({5, 20}, {5, 4}, {14, 4}).close();
    doc.path(bar, outlined("#E53935", kInk, 2));
    PathData shine;
    // Both long edges meet at (540, 10.6), so the highlight tapers to a point.
    shine.move({18, 7.4})
        .cubic({170, 7.4}, {360, 9}, {540, 10.6})
        .cubic({360, 10.4}, {170, 10.2}, {18, 10.4});
    shine.close();
    doc.path(shine, fill("#FF8A80"));
    return doc.finish();
}

// The numerals as thick round-capped strokes centred on (60, 58).
PathData numeral(int n) {
    PathData d;
    switch (n) {
        case 1:
            d.move({49, 42}).line({63, 33}).line({63, 84});
            break;
        case 2:
            d.move({45, 45})
                .cubic({46, 29}, {76, 29}, {75, 46})
                .cubic({74, 58}, {58, 68}, {45, 83})
                .line({76, 83});
            break;
        // Draws the 3, and would do so for any number other than 1 and 2.
        default:
            d.move({46, 40}).cubic({51, 29}, {75, 30}, {74, 44}).cubic({73, 54}, {63, 57}, {57, 57});
            // The new move splits the numeral at its waist into two strokes, each with its own
            // caps there.
            d.move({57, 57}).cubic({66, 57}, {77, 61}, {76, 72}).cubic({75, 87}, {50, 88}, {45, 77});
            break;
    }
    return d;
}

std::string badge(int n) {
    Document doc(120, 120);
    // Off centre to leave room for the shadow: shifted by (5, 6), it ends at 112 both right and
    // below, within the 120 canvas.
    const Pt c{57, 56};
    doc.linear_gradient("face", {0, 8}, {0, 104}, {{0, "#FFE45C"}, {1, "#FF9417"}});
    PathData shadow;
    shadow.circle(c + Pt{5, 6}, 50);
    doc.path(shadow, fill(kInk, 0.85));
    PathData face;
    face.circle(c, 50);
    doc.path(face, outlined("url(#face)", kInk, 5));
    PathData ring;
    ring.circle(c, 41);
    Paint inner = stroke("#FFF6C8", 2);
    inner.opacity = 0.8;
    doc.path(ring, inner);
    PathData glint;
    glint.move({22, 46}).cubic({24, 30}, {36, 18}, {52, 15}).cubic({40, 22}, {31, 32}, {27, 48}).close();
    doc.path(glint, fill("#FFFFFF", 0.7));
    // The pale stroke has to come first; the ink one, 6 narrower, then leaves a rim of 3 on each
    // side.
    doc.path(numeral(n), stroke("#FFF6C8", 18));
    doc.path(numeral(n), stroke(kInk, 12));
    return doc.finish();
}

}  // namespace

std::vector<Pt> starburst(Pt centre, double rx, double ry, int points, double inner, double jitter,
                          double turn, std::uint32_t seed) {
    Rng rng(seed);
    std::vector<Pt> out;
    for (int i = 0; i < 2 * points; ++i) {
        // Even i are tips and odd i valleys, half a spike apart, from the top onwards. With 16
        // points a step is 11.25 degrees.
        const double a = (i + turn) * kPi / points - kPi / 2;
        // Jitter only shortens, so tips stay within rx and ry. With inner 0.62 and jitter 0.12,
        // valleys fall between about 0.55 and 0.62.
        const double k = (i % 2 == 0 ? 1.0 : inner) * (1 - rng.uniform(0, jitter));
        out.push_back({centre.x + std::cos(a) * rx * k, centre.y + std::sin(a) * ry * k});
    }
    return out;
}

// main() reports any file in vector/ that is not listed here, so renaming or dropping a drawing
// also means deleting its old file.
std::vector<ArtFile> named_drawings() {
    std::vector<ArtFile> files = {
        {"vector/starburst_bam.svg", starburst_bam()},
        {"vector/starburst_red.svg", starburst_red()},
        {"vector/smoke_wisp.svg", smoke_wisps()},
        {"vector/speed_divider.svg", speed_divider()},
    };
    for (int n = 1; n <= 3; ++n) files.push_back({"vector/badge_" + std::to_string(n) + ".svg", badge(n)});
    return files;
}

}  // namespace art
