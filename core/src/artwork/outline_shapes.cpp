// Outlines of the balloon and caption shapes in the unit square.
#include <cmath>

#include "vantrelo/artwork.h"
#include "vantrelo/numeric.h"

namespace vantrelo {
namespace {

// Gives 0 for zero and also for NaN, since both comparisons fail.
double sign(double v) {
    return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0;
}

// Tells the shapes that are sampled around a circle from those with fixed corners or no outline;
// outline_radius_samples() gives no points for the latter.
bool is_curved(BalloonShape shape) {
    switch (shape) {
        case BalloonShape::Oval:
        case BalloonShape::Rounded:
        case BalloonShape::Rough:
        case BalloonShape::Thought:
        case BalloonShape::Burst:
        case BalloonShape::Impact:
            return true;
        default:
            return false;
    }
}

// Radius factor of sample i at angle a; 1 is the ellipse touching the frame.
double radius_factor(BalloonShape shape, std::size_t i, double a) {
    switch (shape) {
        case BalloonShape::Rough:
            // The factor stays between 0.922 and 0.998, so the wobble never leaves the frame.
            return 0.96 + 0.02 * std::cos(23 * a) + 0.018 * std::sin(39 * a);
        case BalloonShape::Thought:
            // sin(6a) is zero twelve times a turn, where the factor falls to 0.84; the twelve
            // lobes between reach 1.
            return 0.84 + 0.16 * std::sqrt(std::fabs(std::sin(6 * a)));
        case BalloonShape::Burst:
            // Spikes come from the index, not the angle: odd samples sit at 0.72, even ones
            // between 0.94 and 1. The sample count must be even, or two outer points would meet
            // where the outline closes.
            return i % 2 == 1 ? 0.72 : 0.97 + 0.03 * std::cos(7 * a);
        case BalloonShape::Impact:
            return 1 - 0.22 * std::sqrt(std::fabs(std::sin(7 * a)));
        default:
            return 1;
    }
}

CanvasPoint direction(BalloonShape shape, double a) {
    const double c = std::cos(a), s = std::sin(a);
    // The square roots push the ellipse out towards the frame's corners (a superellipse).
    if (shape == BalloonShape::Rounded)
        return {sign(c) * std::sqrt(std::fabs(c)), sign(s) * std::sqrt(std::fabs(s))};
    return {c, s};
}

}  // namespace

// Computes the samples first to end - 1 of a full turn. Angles depend on sample_count alone, so a
// partial range gives exactly the points the full run has at those indices. An end past the count
// is cut back, and an empty range gives no points.
UnitPointList outline_radius_samples(BalloonShape shape, std::size_t sample_count, std::size_t first,
                                     std::size_t end) {
    UnitPointList points;
    if (!is_curved(shape) || sample_count == 0) return points;
    if (end > sample_count) end = sample_count;
    if (first >= end) return points;
    points.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
        const double a = double(i) * 2.0 * kPi / double(sample_count);
        const double r = radius_factor(shape, i, a);
        const CanvasPoint d = direction(shape, a);
        // Maps the circle around the origin to the unit square: sample 36 of 144 on an oval is at
        // 90 degrees, direction (0, 1), and gives (0.5, 1), the middle of the bottom edge.
        points.push_back({0.5 + 0.5 * r * d.x, 0.5 + 0.5 * r * d.y});
    }
    return points;
}

UnitPointList balloon_outline_unit(BalloonShape shape) {
    switch (shape) {
        case BalloonShape::Box:
            return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        case BalloonShape::Slant:
            return {{0.05, 0}, {1, 0}, {0.95, 1}, {0, 1}};
        case BalloonShape::Cut:
            return {{0, 0}, {1, 0}, {0.84, 0.94}, {0.07, 1}};
        case BalloonShape::Headline:
            return {};
        case BalloonShape::Burst:
            return outline_radius_samples(shape, 36, 0, 36);
        default:
            return outline_radius_samples(shape, 144, 0, 144);
    }
}

}  // namespace vantrelo
