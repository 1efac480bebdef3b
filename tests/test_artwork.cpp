/*
 * Checks the geometry of comic balloons against values worked out by hand or by formula: unit
 * outlines, tail polygons, drawable paths, and the bridges between linked balloons. The tests
 * climb from parts to whole, since element_outline_paths is expected to scale an outline to the
 * element's frame and to shift the tails by its origin. Outlines and tail tips are fractions of
 * the frame with y growing downwards, so a tip at y = 1.5 lies half a height below it. Small
 * builders make elements that a test adjusts before handing them on, and no state passes between
 * tests. The last test also rasterises the paths with cairo and samples pixels.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "vantrelo/core.h"

using namespace vantrelo;

namespace {

// NaN compares unequal even to itself, so cases fed with it assert on emptiness or a missing path
// and never on coordinates.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A failure is reported at these two lines and not at the caller, which is why some loops add
// SCOPED_TRACE. A NaN coordinate fails too, because no difference with NaN is within a tolerance.
void expect_near(CanvasPoint got, CanvasPoint want, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// Radius factor of a unit outline point, measured from the frame centre.
double radius_of(CanvasPoint p) {
    // The doubling makes the inscribed ellipse 1: the point (1, 0.5) is 0.5 from the centre and
    // gives 1, while a frame corner gives about 1.41.
    return 2 * std::hypot(p.x - 0.5, p.y - 0.5);
}

// The tip is a fraction of the frame, so {0.5, 1.5} on 100 x 100 lands at (50, 150). Passing
// nullopt leaves the tail without a style, which is a case of its own.
ComicBalloonTail tail_to(CanvasPoint tip, std::optional<TailStyle> style, double width = 0.24,
                         double bend = 0) {
    ComicBalloonTail t;
    t.tip = tip;
    t.style = style;
    t.width = width;
    t.bend = bend;
    return t;
}

// The tail list is set but empty, so the balloon has no tail until a test adds one; with neither
// artwork nor a list, a balloon gets a legacy tail. The artwork must be set as well, because tests
// and chain() write through it. The fresh id lets links tell balloons apart.
ComicElement balloon_at(double x, double y, double w, double h) {
    ComicElement e;
    e.kind = ElementKind::Balloon;
    e.id = Uuid::new_v4();
    e.frame = {{x, y}, {w, h}};
    e.artwork = default_artwork();
    e.balloonTails = std::vector<ComicBalloonTail>{};
    return e;
}

}  // namespace

// ---------------------------------------------------------------------------
// Outlines

TEST(BalloonOutline, CountsAndEndPointsOfEveryShape) {
    // One step is 2.5 degrees. The last of the 144 samples is number 143, one step short of a full
    // turn, so the outline does not repeat its first point.
    const double step = 2 * kPi / 144;
    const CanvasPoint oval_last = {0.5 + 0.5 * std::cos(143 * step), 0.5 + 0.5 * std::sin(143 * step)};
    struct Case {
        BalloonShape shape;
        std::size_t count;
        CanvasPoint first, last;
    } cases[] = {
        {BalloonShape::Box, 4, {0, 0}, {0, 1}},
        {BalloonShape::Slant, 4, {0.05, 0}, {0, 1}},
        {BalloonShape::Cut, 4, {0, 0}, {0.07, 1}},
        {BalloonShape::Oval, 144, {1, 0.5}, oval_last},
        {BalloonShape::Rounded,
         144,
         {1, 0.5},
         {0.5 + 0.5 * std::sqrt(std::cos(step)), 0.5 - 0.5 * std::sqrt(std::sin(step))}},
        {BalloonShape::Rough, 144, {0.99, 0.5}, {0, 0}},  // last checked by radius below
        {BalloonShape::Thought, 144, {0.92, 0.5}, {0, 0}},
        {BalloonShape::Burst,
         36,
         {1, 0.5},
         {0.5 + 0.36 * std::cos(35 * 2 * kPi / 36), 0.5 + 0.36 * std::sin(35 * 2 * kPi / 36)}},
        {BalloonShape::Impact, 144, {1, 0.5}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shape));
        const UnitPointList pts = balloon_outline_unit(c.shape);
        // The count has to be an ASSERT: front() and back() below are undefined on an empty list.
        ASSERT_EQ(pts.size(), c.count);
        expect_near(pts.front(), c.first);
        // A last point of {0, 0} in the table means "not compared". Both coordinates must be zero
        // to skip, so the {0, 1} of the box and the slant is still checked.
        if (c.last.x != 0 || c.last.y != 0) expect_near(pts.back(), c.last);
        // Every shape stays inside the frame.
        for (const CanvasPoint& p : pts) {
            EXPECT_GE(p.x, -1e-12);
            EXPECT_LE(p.x, 1 + 1e-12);
            EXPECT_GE(p.y, -1e-12);
            EXPECT_LE(p.y, 1 + 1e-12);
        }
    }
    // A headline has no body, so an empty list is a valid answer that callers must expect before
    // they index it.
    EXPECT_TRUE(balloon_outline_unit(BalloonShape::Headline).empty());
}

TEST(BalloonOutline, CurvedShapesRunDownwardsFromTheRightMiddle) {
    for (BalloonShape s : {BalloonShape::Oval, BalloonShape::Rounded, BalloonShape::Rough,
                           BalloonShape::Thought, BalloonShape::Burst, BalloonShape::Impact}) {
        const UnitPointList pts = balloon_outline_unit(s);
        // With y growing downwards, a second point below the middle fixes the direction of travel.
        // The index ranges and quarter positions used in these tests depend on it.
        EXPECT_GT(pts[1].y, 0.5) << int(s);
        EXPECT_NEAR(pts[0].y, 0.5, 1e-12) << int(s);
        // A quarter of the way round is the bottom middle.
        EXPECT_NEAR(pts[pts.size() / 4].x, 0.5, 1e-6) << int(s);
        // Index size / 4 is 90 degrees for both sample counts: 36 of 144 and 9 of 36. For the
        // burst that is an odd sample with factor 0.72, so y is 0.5 + 0.36 = 0.86.
        EXPECT_GT(pts[pts.size() / 4].y, 0.5) << int(s);
    }
}

TEST(BalloonOutline, MirrorSymmetricShapes) {
    // Every curved shape but rough (its sin(39a) term is odd) mirrors top to bottom; the
    // ellipse and the superellipse also mirror left to right.
    for (BalloonShape s : {BalloonShape::Oval, BalloonShape::Rounded, BalloonShape::Thought,
                           BalloonShape::Burst, BalloonShape::Impact}) {
        const UnitPointList pts = balloon_outline_unit(s);
        // Samples i and n - i lie at opposite angles, for example 1 and 143 at plus and minus 2.5
        // degrees. Point 0 is its own mirror image and is skipped, as n - 0 would be past the end.
        const std::size_t n = pts.size();
        // sqrt(|cos a|) near a = 90 degrees turns 1e-16 of rounding into 1e-8.
        for (std::size_t i = 1; i < n; ++i) expect_near(pts[n - i], {pts[i].x, 1 - pts[i].y}, 1e-7);
    }
    for (BalloonShape s : {BalloonShape::Oval, BalloonShape::Rounded}) {
        const UnitPointList pts = balloon_outline_unit(s);
        // Index 72 is 180 degrees, so 72 - i is the left-right partner of i. Only the lower half
        // is walked; the upper half follows from the top-to-bottom mirror above.
        for (std::size_t i = 0; i <= 72; ++i) expect_near(pts[72 - i], {1 - pts[i].x, pts[i].y}, 1e-7);
    }
}

TEST(BalloonOutline, RadiusFactors) {
    const UnitPointList burst = balloon_outline_unit(BalloonShape::Burst);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        const double a = double(i) * 2 * kPi / 36;
        // Odd samples are the notches at a fixed 0.72, even ones the spikes, whose length varies
        // with the angle. Sample 0 gives 0.97 + 0.03 = 1, which is the first point {1, 0.5} in the
        // table above.
        EXPECT_NEAR(radius_of(burst[i]), i % 2 ? 0.72 : 0.97 + 0.03 * std::cos(7 * a), 1e-12) << i;
        if (i % 2 == 0) {
            EXPECT_GE(radius_of(burst[i]), 0.94);
        }
    }
    for (const CanvasPoint& p : balloon_outline_unit(BalloonShape::Oval)) EXPECT_NEAR(radius_of(p), 1, 1e-12);
    const UnitPointList thought = balloon_outline_unit(BalloonShape::Thought);
    for (std::size_t i = 0; i < thought.size(); ++i) {
        const double a = double(i) * 2 * kPi / 144;
        // The sine is zero every 30 degrees, so the outline has twelve bumps that meet at 0.84 and
        // reach 1 midway between. At sample 0 this gives x = 0.5 + 0.42 = 0.92.
        EXPECT_NEAR(radius_of(thought[i]), 0.84 + 0.16 * std::sqrt(std::fabs(std::sin(6 * a))), 1e-12);
    }
    const UnitPointList rough = balloon_outline_unit(BalloonShape::Rough);
    const double a = 143 * 2 * kPi / 144;
    // The last sample is a telling place for this check: 39a is -97.5 degrees after whole turns,
    // so the sine term is about -0.018 and a wrong sign would show. At sample 0 the term vanishes.
    EXPECT_NEAR(radius_of(rough.back()), 0.96 + 0.02 * std::cos(23 * a) + 0.018 * std::sin(39 * a), 1e-12);
    const UnitPointList impact = balloon_outline_unit(BalloonShape::Impact);
    // Sample 10 is at 25 degrees, where 7a is 175 degrees and the factor about 0.935. Sample 0
    // could not test the dents, since the sine is zero there.
    EXPECT_NEAR(radius_of(impact[10]), 1 - 0.22 * std::sqrt(std::fabs(std::sin(7 * 10 * 2 * kPi / 144))),
                1e-12);
    // The superellipse bulges to 2^-1/4 of the corner at 45 degrees.
    const UnitPointList rounded = balloon_outline_unit(BalloonShape::Rounded);
    // Index 18 is 45 degrees. The square root of cos 45 is 0.5 to the power 0.25, about 0.841, so
    // both coordinates are near 0.92.
    expect_near(rounded[18], {0.5 + 0.5 * std::pow(0.5, 0.25), 0.5 + 0.5 * std::pow(0.5, 0.25)}, 1e-12);
}

TEST(BalloonOutline, RadiusSamplesCoverIndexRanges) {
    const UnitPointList full = balloon_outline_unit(BalloonShape::Thought);
    // The arguments after the shape are the sample count of a full turn, then a begin index and an
    // end index that is not included: 10 to 20 gives ten points.
    const UnitPointList part = outline_radius_samples(BalloonShape::Thought, 144, 10, 20);
    ASSERT_EQ(part.size(), 10u);
    // The match is exact, not near: a range must compute each point from its index in the full
    // turn, so that separately made pieces join without a seam.
    for (std::size_t i = 0; i < part.size(); ++i) EXPECT_EQ(part[i], full[10 + i]);
    // An end past the count is cut to it, which leaves samples 140 to 143. A reversed range or a
    // count of zero gives an empty list, as do shapes that are not sampled by radius.
    EXPECT_EQ(outline_radius_samples(BalloonShape::Thought, 144, 140, 1000).size(), 4u);
    EXPECT_TRUE(outline_radius_samples(BalloonShape::Thought, 144, 20, 10).empty());
    EXPECT_TRUE(outline_radius_samples(BalloonShape::Oval, 0, 0, 10).empty());
    EXPECT_TRUE(outline_radius_samples(BalloonShape::Box, 144, 0, 144).empty());
    EXPECT_TRUE(outline_radius_samples(BalloonShape::Headline, 144, 0, 144).empty());
}

// ---------------------------------------------------------------------------
// Tails

TEST(BalloonTail, PointCountsOfEveryStyle) {
    // A tapered tail runs down one side and back up the other and shares the tip: the curved one
    // has 25 + 24 = 49 points. A tail without a style gets the pointed tail's three, and dots are
    // four separate bubbles of 24 points.
    struct Case {
        std::optional<TailStyle> style;
        std::size_t polygons, points;
    } cases[] = {
        {std::nullopt, 1, 3},         {TailStyle::Pointed, 1, 3}, {TailStyle::Curved, 1, 49},
        {TailStyle::Lightning, 1, 7}, {TailStyle::Dots, 4, 24},
    };
    for (const Case& c : cases) {
        const TailPolygonList polys = balloon_tail_polygon(tail_to({0.8, 1.6}, c.style), 190, 104);
        ASSERT_EQ(polys.size(), c.polygons) << int(c.style.value_or(TailStyle::Pointed));
        for (const auto& p : polys) EXPECT_EQ(p.size(), c.points);
    }
}

TEST(BalloonTail, BaseCornersAndTipOfTaperedStyles) {
    // Straight down from a 100 x 100 frame: v = (0, 100), n = (-1, 0), g = 0.24 * 100 / 2 = 12.
    for (TailStyle style : {TailStyle::Pointed, TailStyle::Curved, TailStyle::Lightning}) {
        SCOPED_TRACE(int(style));
        const auto polys = balloon_tail_polygon(tail_to({0.5, 1.5}, style), 100, 100);
        ASSERT_EQ(polys.size(), 1u);
        const auto& p = polys[0];
        // The walk starts at centre - g n and ends at centre + g n. As n points left here, that is
        // 50 + 12 = 62 first and 50 - 12 = 38 last.
        expect_near(p.front(), {62, 50});
        expect_near(p.back(), {38, 50});
        // The tip is the middle point of each tapered style: index 1 of 3, 24 of 49 and 3 of 7.
        expect_near(p[p.size() / 2], {50, 150});
    }
    // Without bend, a curved tail lies on the pointed tail's straight sides.
    const auto curved = balloon_tail_polygon(tail_to({0.5, 1.5}, TailStyle::Curved), 100, 100)[0];
    // The half width shrinks evenly from 12 to 0 along the way: at j = 12 the point is (56, 100).
    for (std::size_t j = 0; j <= 24; ++j) expect_near(curved[j], {62 - 12.0 * j / 24, 50 + 100.0 * j / 24});
    // Lightning zig-zag, each point c + a v + b g n.
    const auto bolt = balloon_tail_polygon(tail_to({0.5, 1.5}, TailStyle::Lightning), 100, 100)[0];
    // Here a = 0.63 and b = -1, so the point is 63 below the centre and a full half base to the
    // right. The next check uses 0.57 and 0.4, the last 0.45 and 1.6, which reaches out beyond the
    // base.
    expect_near(bolt[1], {62, 113});
    expect_near(bolt[2], {50 - 0.4 * 12, 107});
    expect_near(bolt[4], {50 - 1.6 * 12, 95});
}

TEST(BalloonTail, StraightTailsAreMirrorSymmetric) {
    // Lightning is left out because its zig-zag is not symmetric. The frame is 120 wide, so
    // mirroring about its middle turns x into 120 - x.
    for (TailStyle style : {TailStyle::Pointed, TailStyle::Curved}) {
        const auto p = balloon_tail_polygon(tail_to({0.5, 1.7}, style), 120, 80)[0];
        const std::size_t n = p.size();
        for (std::size_t i = 0; i < n; ++i) expect_near(p[n - 1 - i], {120 - p[i].x, p[i].y});
    }
    // Points 0 and 12 of a 24-point bubble are opposite each other, so their average is the
    // bubble's centre.
    for (const auto& circle : balloon_tail_polygon(tail_to({0.5, 1.7}, TailStyle::Dots), 120, 80))
        EXPECT_NEAR((circle[0].x + circle[12].x) / 2, 60, 1e-9);
}

TEST(BalloonTail, WidthAndBendAreClamped) {
    struct Case {
        double width, used;
    } widths[] = {{0.01, 0.08}, {5, 0.6}, {0.3, 0.3}};
    for (const Case& c : widths) {
        const auto p = balloon_tail_polygon(tail_to({0.5, 1.5}, TailStyle::Pointed, c.width), 200, 100)[0];
        // The width is a share of the side of 100, not of the side of 200, and half of it lies on
        // each side of the centre at x = 100. A width of 5 is cut to 0.6 and gives 30; 0.01 is
        // raised to 0.08 and gives 4.
        EXPECT_NEAR(p.front().x - 100, c.used * 100 * 0.5, 1e-9) << c.width;
    }
    // Bend is limited to the range -1 to 1 before use, so the polygons agree exactly and not just
    // nearly.
    EXPECT_EQ(balloon_tail_polygon(tail_to({0.9, 1.5}, TailStyle::Curved, 0.24, 3), 100, 100),
              balloon_tail_polygon(tail_to({0.9, 1.5}, TailStyle::Curved, 0.24, 1), 100, 100));
    EXPECT_EQ(balloon_tail_polygon(tail_to({0.9, 1.5}, TailStyle::Dots, 0.24, -7), 100, 100),
              balloon_tail_polygon(tail_to({0.9, 1.5}, TailStyle::Dots, 0.24, -1), 100, 100));
}

TEST(BalloonTail, BendBowsBothSidesTheSameWay) {
    // Straight down: f = L * bend = 100; at t = 1/2 the bow f t (1 - t) = 25 along n = (-1, 0).
    const auto p = balloon_tail_polygon(tail_to({0.5, 1.5}, TailStyle::Curved, 0.24, 1), 100, 100)[0];
    // Point 12 is halfway along, where the half width has shrunk from 12 to 6. Point 36 is its
    // partner on the way back, so the bow moves both sides left by 25, to x = 31 and x = 19.
    expect_near(p[12], {50 - 25 + 6, 100});  // forward side: bow minus half the base
    expect_near(p[36], {50 - 25 - 6, 100});  // return side
    // The bow is zero at t = 1, so bending never moves the tip.
    expect_near(p[24], {50, 150});
}

TEST(BalloonTail, LegacyTipAndIgnoredReversal) {
    ComicBalloonTail t;
    // No tip is set, so it comes from the older fields: x is the anchor and y is 1 + length,
    // measured from the top of the frame. On 190 x 104 that is (72.2, 128.96).
    t.anchor = 0.38;
    t.length = 0.24;
    t.style = TailStyle::Pointed;
    expect_near(tail_tip_fraction(t), {0.38, 1.24});
    const auto p = balloon_tail_polygon(t, 190, 104);
    ASSERT_EQ(p.size(), 1u);
    expect_near(p[0][1], {0.38 * 190, 1.24 * 104});
    t.isReversed = true;
    EXPECT_EQ(balloon_tail_polygon(t, 190, 104), p);
}

TEST(BalloonTail, DotsBubbles) {
    // Tip (0.5, 2) on 100 x 100: u = 1.5, b0 = 1/3, L = 150, g = 12.
    const auto bubbles = balloon_tail_polygon(tail_to({0.5, 2}, TailStyle::Dots), 100, 100);
    ASSERT_EQ(bubbles.size(), 4u);
    const double b0 = 1.0 / 3;
    for (int k = 0; k < 4; ++k) {
        // b0 is where the line from the centre leaves the frame, at 50 + 150 / 3 = 100. The
        // bubbles divide the rest evenly: t is 1/2 for the first, centred at y = 125, and 1 for
        // the last, at y = 200.
        const double t = b0 + (k + 1) * (1 - b0) / 4;
        // Bubbles shrink towards the tip. The spacing limit is 11 here and does not bite, so the
        // radii are 5.76, 4.68, 3.6 and 2.52, the last just above the floor of 2.5.
        const double r = std::max(std::min((1 - b0) * 150 * 0.11, (0.48 - 0.09 * k) * 12), 2.5);
        const auto& c = bubbles[std::size_t(k)];
        expect_near(c[0], {50 + r, 50 + 150 * t});        // angle 0
        expect_near(c[6], {50, 50 + 150 * t + r}, 1e-9);  // angle 90
    }
    // The last bubble sits on the tip; a tiny frame still gets bubbles of radius 2.5.
    EXPECT_NEAR((bubbles[3][0].x + bubbles[3][12].x) / 2, 50, 1e-9);
    EXPECT_NEAR(bubbles[3][0].y, 200, 1e-9);
    // On a 4 x 4 frame g is only 0.48, so the formula would give radii below 0.25 and the floor
    // decides each of them. Point 0 minus the centre is the radius.
    for (const auto& c : balloon_tail_polygon(tail_to({0.5, 1.5}, TailStyle::Dots), 4, 4))
        EXPECT_NEAR(c[0].x - (c[0].x + c[12].x) / 2, 2.5, 1e-9);
}

// A tip on the centre gives the tail no direction, and one bad number would spread through all the
// points. The rule is an empty list in each case, never a polygon with NaN in it.
TEST(BalloonTail, DegenerateInputsDrawNothing) {
    struct Case {
        const char* name;
        CanvasPoint tip;
        double w, h, width, bend;
    } cases[] = {
        {"tip on the centre", {0.5, 0.5}, 190, 104, 0.24, 0},
        {"zero frame", {0.5, 1.5}, 0, 0, 0.24, 0},
        {"NaN tip", {kNaN, 1.5}, 190, 104, 0.24, 0},
        {"infinite tip", {0.5, kInf}, 190, 104, 0.24, 0},
        {"NaN width", {0.5, 1.5}, 190, 104, kNaN, 0},
        {"NaN bend", {0.5, 1.5}, 190, 104, 0.24, kNaN},
        {"NaN frame", {0.5, 1.5}, kNaN, 104, 0.24, 0},
    };
    for (const Case& c : cases)
        for (TailStyle s : {TailStyle::Pointed, TailStyle::Curved, TailStyle::Lightning, TailStyle::Dots})
            EXPECT_TRUE(balloon_tail_polygon(tail_to(c.tip, s, c.width, c.bend), c.w, c.h).empty())
                << c.name << " style " << int(s);
    // A negative frame mirrors the tail but stays finite.
    const auto mirrored = balloon_tail_polygon(tail_to({0.5, 1.5}, TailStyle::Curved), -100, -100);
    ASSERT_EQ(mirrored.size(), 1u);
    // The centre is (-50, -50) and the tip 1.5 * -100 = -150, so the signs carry through without a
    // special case.
    expect_near(mirrored[0][24], {-50, -150});
}

// ---------------------------------------------------------------------------
// Paths

TEST(PolygonPath, NeedsThreeFinitePoints) {
    EXPECT_FALSE(polygon_path({}));
    EXPECT_FALSE(polygon_path({{0, 0}, {1, 1}}));
    EXPECT_FALSE(polygon_path({{0, 0}, {1, 1}, {kNaN, 0}}));
    const auto p = polygon_path({{0, 0}, {4, 0}, {4, 3}});
    ASSERT_TRUE(p);
    const auto path = to_path(*p);
    ASSERT_TRUE(path);
    // The closing edge comes from the Close verb; the first point is not repeated, so three points
    // remain.
    EXPECT_EQ(path->verbs(),
              (std::vector<PathVerb>{PathVerb::Move, PathVerb::Line, PathVerb::Line, PathVerb::Close}));
    EXPECT_EQ(path->points(), (std::vector<PointF>{{0, 0}, {4, 0}, {4, 3}}));
    // Finite in 64 bits but beyond the float range: nothing drawable.
    EXPECT_FALSE(to_path(PolygonPath{{{0, 0}, {1e300, 0}, {0, 1}}}));
}

TEST(ElementOutline, ShapeByKindAndArtwork) {
    ComicElement caption;
    caption.kind = ElementKind::Caption;
    caption.frame = {{10, 20}, {100, 50}};
    // The tail is a drawable one, so the empty tail list below can only come from the element
    // being a caption.
    caption.balloonTails = std::vector<ComicBalloonTail>{tail_to({0.5, 2}, TailStyle::Pointed)};
    const ElementOutlinePaths c = element_outline_paths(caption);
    ASSERT_TRUE(c.outline);
    EXPECT_EQ(c.outline->points, (std::vector<CanvasPoint>{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
    EXPECT_TRUE(c.tails.empty());  // captions never draw tails

    // A balloon without artwork is an oval with its legacy curved tail.
    ComicElement legacy;
    // Artwork and tail list both stay unset, which is what selects the legacy look.
    legacy.kind = ElementKind::Balloon;
    legacy.frame = {{0, 0}, {190, 104}};
    const ElementOutlinePaths b = element_outline_paths(legacy);
    ASSERT_TRUE(b.outline);
    EXPECT_EQ(b.outline->points.size(), 144u);
    expect_near(b.outline->points[0], {190, 52});
    ASSERT_EQ(b.tails.size(), 1u);
    EXPECT_EQ(b.tails[0].points.size(), 49u);
    expect_near(b.tails[0].points[24], {0.38 * 190, 1.24 * 104});

    ComicElement slant = balloon_at(5, 5, 40, 20);
    slant.artwork->shape = BalloonShape::Slant;
    // The slant insets two corners by 0.05 of the width, 2 of 40: the top left moves from 5 to 7
    // and the bottom right from 45 to 43.
    EXPECT_EQ(element_outline_paths(slant).outline->points,
              (std::vector<CanvasPoint>{{7, 5}, {45, 5}, {43, 25}, {5, 25}}));
}

TEST(ElementOutline, TailsAreMovedLimitedAndFiltered) {
    ComicElement e = balloon_at(100, 200, 80, 60);
    auto& tails = *e.balloonTails;
    for (int i = 0; i < 15; ++i) tails.push_back(tail_to({0.1 * i, 1.8}, TailStyle::Pointed));
    // Each pointed tail makes one polygon, so here the number of polygons equals the number of
    // tails kept out of fifteen.
    EXPECT_EQ(element_outline_paths(e).tails.size(), kMaxDrawnTails);

    tails.clear();
    tails.push_back(tail_to({0.5, 0.5}, TailStyle::Pointed));  // no polygon
    tails.push_back(tail_to({0.5, 2}, TailStyle::Dots));       // four
    tails.push_back(tail_to({0.5, 1.5}, TailStyle::Lightning));
    const ElementOutlinePaths p = element_outline_paths(e);
    // Polygons of all tails go into one flat list: 0 + 4 + 1 = 5. A tail that draws nothing leaves
    // no gap, so an index in this list is not a tail index.
    ASSERT_EQ(p.tails.size(), 5u);
    EXPECT_EQ(p.tails[4].points.size(), 7u);
    expect_near(p.tails[4].points[3], {100 + 40, 200 + 90});  // tip moved by the frame origin
}

TEST(ElementOutline, HeadlineHasTailsButNoBody) {
    ComicElement e = balloon_at(0, 0, 100, 40);
    e.artwork->shape = BalloonShape::Headline;
    e.balloonTails->push_back(tail_to({0.5, 2}, TailStyle::Curved));
    const ElementOutlinePaths p = element_outline_paths(e);
    // The outline can be absent while tails are present, so test it before dereferencing and do
    // not take its absence to mean there is nothing to draw.
    EXPECT_FALSE(p.outline);
    EXPECT_EQ(p.tails.size(), 1u);
}

TEST(ElementOutline, DegenerateFrames) {
    // Zero, negative and NaN sizes are drawn as 1 point.
    for (double size : {0.0, -50.0, kNaN}) {
        ComicElement e = balloon_at(10, 10, size, size);
        e.balloonTails->push_back(tail_to({0.5, 3}, TailStyle::Pointed));
        const ElementOutlinePaths p = element_outline_paths(e);
        ASSERT_TRUE(p.outline) << size;
        // With the size taken as 1, the first outline point (1, 0.5) lands at (11, 10.5), and the
        // tail tip (0.5, 3) at (10.5, 13).
        expect_near(p.outline->points[0], {11, 10.5});
        ASSERT_EQ(p.tails.size(), 1u);
        expect_near(p.tails[0].points[1], {10.5, 13});
    }
    // A non-finite origin gives nothing drawable at all.
    for (double origin : {kNaN, kInf}) {
        // The size is valid here, so the shapes themselves are finite; it is the move to the
        // origin that spoils them.
        ComicElement e = balloon_at(origin, 0, 100, 100);
        e.balloonTails->push_back(tail_to({0.5, 3}, TailStyle::Dots));
        const ElementOutlinePaths p = element_outline_paths(e);
        EXPECT_FALSE(p.outline);
        EXPECT_TRUE(p.tails.empty());
    }
}

// ---------------------------------------------------------------------------
// Bridges

namespace {

// The order of the list is the page order, which decides the balloon a bridge is filed under. The
// elements are copied in, so links must be set before the call.
ComicPage page_of(std::vector<ComicElement> elements) {
    ComicPage page;
    page.elements = std::move(elements);
    return page;
}

// Only the id is stored, so the target is neither changed nor required to be on the page. A
// balloon has a single link: a second call replaces the first. The source must already have
// artwork.
void chain(ComicElement& from, const ComicElement& to, double bend = 0) {
    from.artwork->nextBalloonId = to.id;
    from.artwork->bridgeBend = bend;
}

}  // namespace

TEST(BalloonBridges, RecordOfALink) {
    ComicElement a = balloon_at(0, 0, 100, 300);
    ComicElement b = balloon_at(200, 100, 60, 400);
    a.fillHex = "#FFEE00";
    a.strokeHex = "#112233";
    a.strokeWidth = 3;
    a.opacity = 0.9;
    b.opacity = 0.4;
    chain(a, b, 0.5);
    const BalloonBridgeMap map = balloon_bridges(page_of({a, b}));
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.at(a.id).size(), 1u);
    // The colours and stroke width come from the linking balloon a, while 0.4 is the opacity of b,
    // the lower of the two. The control point is M plus half of d turned by 90 degrees, (-75, 90),
    // giving (65, 315).
    const BalloonBridge& r = map.at(a.id)[0];
    // P0 = (50, 150), P2 = (230, 300), M = (140, 225), d = (180, 150).
    EXPECT_EQ(r,
              (BalloonBridge{"#FFEE00", "#112233", {50, 150}, {140 - 75, 225 + 90}, {230, 300}, 30, 3, 0.4}));
}

TEST(BalloonBridges, ThicknessFloorAndBendClamp) {
    struct Case {
        double ha, hb, bend, thickness;
        CanvasPoint control;
    } cases[] = {
        // Centres (50, ha/2) and (250, hb/2).
        {10, 200, 0, 2.2, {150, 52.5}},
        {300, 400, 0, 30, {150, 175}},
        {300, 400, 3, 30, {150 - 50, 175 + 200}},
        {300, 400, -3, 30, {150 + 50, 175 - 200}},
        {-40, 400, 0, 2.2, {150, 90}},
    };
    for (const Case& c : cases) {
        ComicElement a = balloon_at(0, 0, 100, c.ha);
        ComicElement b = balloon_at(200, 0, 100, c.hb);
        chain(a, b, c.bend);
        // The record is copied, not bound by reference, because the map is a temporary that dies
        // at the end of this statement.
        const BalloonBridge r = balloon_bridges(page_of({a, b})).at(a.id).at(0);
        // Heights 10 and -40 both give 2.2, so small values meet a floor. The centre still uses
        // the raw height: for -40 it is at y = -20, and the midpoint with 200 is 90.
        EXPECT_NEAR(r.thickness, c.thickness, 1e-12) << c.ha << " " << c.hb;
        expect_near(r.control, c.control);
    }
}

TEST(BalloonBridges, FiledUnderTheEarlierBalloon) {
    ComicElement a = balloon_at(0, 0, 100, 100);
    ComicElement b = balloon_at(200, 0, 100, 100);
    ComicElement panel = new_element(ElementKind::Panel, 50, 50);
    chain(b, a);  // the later balloon links back to the earlier one
    // The panel comes first on the page but takes no part: the key is the earlier of the two
    // balloons.
    const BalloonBridgeMap map = balloon_bridges(page_of({panel, a, b}));
    ASSERT_EQ(map.size(), 1u);
    const BalloonBridge& r = map.at(a.id).at(0);
    expect_near(r.start, {250, 50});  // still starts at the linking balloon
    expect_near(r.end, {50, 50});

    chain(a, b);  // both ways: two records under the same id
    const BalloonBridgeMap both = balloon_bridges(page_of({a, b}));
    ASSERT_EQ(both.size(), 1u);
    // Records under one id follow the page order of the linking balloons, so the link from a comes
    // before the one from b.
    ASSERT_EQ(both.at(a.id).size(), 2u);
    expect_near(both.at(a.id)[0].start, {50, 50});
    expect_near(both.at(a.id)[1].start, {250, 50});
}

TEST(BalloonBridges, LinksThatMakeNothing) {
    ComicElement a = balloon_at(0, 0, 100, 100);
    ComicElement panel = new_element(ElementKind::Panel, 50, 50);
    ComicElement other = balloon_at(300, 0, 50, 50);

    chain(a, a);
    EXPECT_TRUE(balloon_bridges(page_of({a, other})).empty()) << "to itself";
    a.artwork->nextBalloonId = panel.id;
    EXPECT_TRUE(balloon_bridges(page_of({a, panel})).empty()) << "to a panel";
    a.artwork->nextBalloonId = Uuid::new_v4();
    EXPECT_TRUE(balloon_bridges(page_of({a, other})).empty()) << "to an id not on the page";
    a.artwork->nextBalloonId.reset();
    EXPECT_TRUE(balloon_bridges(page_of({a, other})).empty()) << "no link";

    // A caption with a link is not a balloon.
    ComicElement caption = new_element(ElementKind::Caption, 0, 0);
    // The caption gets artwork and a link to a real balloon, so its kind is the only thing left to
    // rule the bridge out.
    caption.artwork = default_artwork();
    caption.artwork->nextBalloonId = other.id;
    EXPECT_TRUE(balloon_bridges(page_of({caption, other})).empty());

    // Non-finite frames give nothing drawable.
    ComicElement broken = balloon_at(kNaN, 0, 100, 100);
    chain(broken, other);
    EXPECT_TRUE(balloon_bridges(page_of({broken, other})).empty());
}

TEST(BalloonBridges, CyclesEndAndMakeOneBridgePerLink) {
    ComicElement a = balloon_at(0, 0, 100, 100);
    ComicElement b = balloon_at(200, 0, 100, 100);
    ComicElement c = balloon_at(100, 200, 100, 100);
    chain(a, b);
    chain(b, c);
    chain(c, a);
    // Each link is read once and chains are not followed, so a loop of three gives three records
    // and ends. None is filed under c, as c is last on the page and both its partners come
    // earlier.
    const BalloonBridgeMap map = balloon_bridges(page_of({a, b, c}));
    ASSERT_EQ(map.size(), 2u);
    ASSERT_EQ(map.at(a.id).size(), 2u);  // a -> b and c -> a
    ASSERT_EQ(map.at(b.id).size(), 1u);  // b -> c
    expect_near(map.at(a.id)[1].start, {150, 250});
    expect_near(map.at(b.id)[0].end, {150, 250});
}

// ---------------------------------------------------------------------------
// A sheet of every shape and tail style, drawn for a person to look at.

TEST(BalloonSheet, EveryShapeAndTailStyleDraws) {
    // Headline is missing on purpose: it has no outline, and the loop below dereferences the
    // outline without a test.
    const BalloonShape shapes[] = {BalloonShape::Oval,    BalloonShape::Rounded, BalloonShape::Rough,
                                   BalloonShape::Thought, BalloonShape::Burst,   BalloonShape::Impact,
                                   BalloonShape::Box,     BalloonShape::Slant,   BalloonShape::Cut};
    const TailStyle styles[] = {TailStyle::Pointed, TailStyle::Curved, TailStyle::Lightning, TailStyle::Dots};
    // Each shape has a cell 120 wide. The frame covers y 20 to 90 and the tails reach 20 + 2 * 70
    // = 160, which fits the height of 200.
    auto pixmap = Pixmap::create(9 * 120, 200);
    ASSERT_TRUE(pixmap);
    cairo_t* cr = cairo_create(pixmap->surface());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        ComicElement e = balloon_at(10 + 120.0 * double(i), 20, 100, 70);
        e.artwork->shape = shapes[i];
        // Styles repeat every four shapes and odd cells are bent, so curved and dotted tails
        // appear bent and pointed and lightning ones straight.
        e.balloonTails->push_back(tail_to({0.4, 2.0}, styles[i % 4], 0.3, i % 2 ? 0.6 : 0));
        const ElementOutlinePaths paths = element_outline_paths(e);
        cairo_new_path(cr);
        // Tails and body are gathered in one path, so a single fill and a single stroke cover them
        // all.
        for (const PolygonPath& p : paths.tails) to_path(p)->append_to(cr);
        to_path(*paths.outline)->append_to(cr);
        // This fill arrives as the bytes 243, 230, 153 in the pixel check below, so the two must
        // change together.
        cairo_set_source_rgb(cr, 0.95, 0.9, 0.6);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Cairo does not create missing directories, so this has to come before the write.
    std::filesystem::create_directories(VANTRELO_TEST_OUTPUT_DIR);
    cairo_surface_write_to_png(pixmap->surface(), VANTRELO_TEST_OUTPUT_DIR "/balloon_shapes.png");

    // Each body is filled at its centre; the oval leaves its frame's corner empty.
    for (std::size_t i = 0; i < std::size(shapes); ++i)
        EXPECT_EQ(pixmap->pixel(85 + 120 * std::uint32_t(i), 40), (Pixmap::Premultiplied{243, 230, 153, 255}))
            << i;
    // The first frame starts at (10, 20), so this pixel is two in from its corner, outside the
    // oval and still background white.
    EXPECT_EQ(pixmap->pixel(12, 22), (Pixmap::Premultiplied{255, 255, 255, 255}));
}
