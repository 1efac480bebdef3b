// Tail polygons of every tail style, relative to the frame's top-left corner.
#include <algorithm>
#include <array>
#include <cmath>

#include "artwork/geometry.h"
#include "vantrelo/artwork.h"
#include "vantrelo/numeric.h"

namespace vantrelo {
namespace {

using artwork_detail::add;
using artwork_detail::scaled;

// c + t v + o n: a point along the tail axis, pushed sideways by o.
CanvasPoint along(const TailAxis& axis, double t, double o) {
    return add(add(axis.centre, scaled(axis.vector, t)), scaled(axis.normal, o));
}

// Both sides share the bow f t (1 - t), so a bent tail curves as one piece.
std::vector<CanvasPoint> tapered_tail(const TailAxis& axis, int steps) {
    const double f = axis.length * axis.bend;
    const double g = axis.half_base;
    std::vector<CanvasPoint> points;
    points.reserve(std::size_t(2 * steps + 1));
    for (int j = 0; j <= steps; ++j) {
        const double t = double(j) / steps;
        points.push_back(along(axis, t, f * t * (1 - t) - (1 - t) * g));
    }
    for (int j = steps - 1; j >= 0; --j) {
        const double t = double(j) / steps;
        points.push_back(along(axis, t, (1 - t) * g + f * t * (1 - t)));
    }
    return points;
}

std::vector<CanvasPoint> lightning_tail(const TailAxis& axis) {
    static constexpr std::array<CanvasPoint, 7> kZigzag = {
        {{0, -1}, {0.63, -1}, {0.57, 0.4}, {1, 0}, {0.45, 1.6}, {0.51, 0.42}, {0, 1}}};
    std::vector<CanvasPoint> points;
    points.reserve(kZigzag.size());
    for (const CanvasPoint& ab : kZigzag) points.push_back(along(axis, ab.x, ab.y * axis.half_base));
    return points;
}

}  // namespace

CanvasPoint tail_tip_fraction(const ComicBalloonTail& tail) {
    if (tail.tip) return *tail.tip;
    return {tail.anchor, 1 + tail.length};
}

std::optional<TailAxis> tail_axis(const ComicBalloonTail& tail, double w, double h) {
    const CanvasPoint tip = tail_tip_fraction(tail);
    TailAxis axis;
    axis.vector = {(tip.x - 0.5) * w, (tip.y - 0.5) * h};
    axis.length = std::hypot(axis.vector.x, axis.vector.y);
    // Written so that a NaN or infinite length also gives no tail.
    if (!(axis.length > 0.001) || !std::isfinite(axis.length)) return std::nullopt;
    axis.normal = {-axis.vector.y / axis.length, axis.vector.x / axis.length};
    axis.half_base = std::clamp(tail.width, 0.08, 0.6) * std::min(w, h) * 0.5;
    axis.bend = std::clamp(tail.bend, -1.0, 1.0);
    axis.centre = {w / 2, h / 2};
    // A NaN width or bend would leave some styles half-built (dots clamp their radius
    // back to finite values): no style draws from an unusable setting.
    if (!std::isfinite(axis.half_base) || !std::isfinite(axis.bend)) return std::nullopt;
    return axis;
}

TailPolygonList thought_tail_bubbles(const TailAxis& axis, double tip_offset) {
    const double b0 = std::min(0.5 / std::max(tip_offset, 0.001), 0.95);
    TailPolygonList bubbles;
    bubbles.reserve(4);
    for (int k = 0; k < 4; ++k) {
        const double t = b0 + (k + 1) * (1 - b0) / 4;  // the last bubble sits on the tip
        const double bow = axis.bend * axis.length * t * (1 - t);
        const CanvasPoint centre = along(axis, t, bow);
        const double radius =
            std::max(std::min((1 - b0) * axis.length * 0.11, (0.48 - 0.09 * k) * axis.half_base), 2.5);
        std::vector<CanvasPoint> circle;
        circle.reserve(24);
        for (int step = 0; step < 24; ++step) {
            const double a = double(step * 15) * kPi / 180.0;
            circle.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        }
        bubbles.push_back(std::move(circle));
    }
    return bubbles;
}

TailPolygonList balloon_tail_polygon(const ComicBalloonTail& tail, double w, double h) {
    const std::optional<TailAxis> axis = tail_axis(tail, w, h);
    if (!axis) return {};
    TailPolygonList polygons;
    switch (tail.style.value_or(TailStyle::Pointed)) {
        case TailStyle::Pointed:
            polygons.push_back(tapered_tail(*axis, 1));
            break;
        case TailStyle::Curved:
            polygons.push_back(tapered_tail(*axis, 24));
            break;
        case TailStyle::Lightning:
            polygons.push_back(lightning_tail(*axis));
            break;
        case TailStyle::Dots: {
            const CanvasPoint tip = tail_tip_fraction(tail);
            polygons = thought_tail_bubbles(*axis, std::hypot(tip.x - 0.5, tip.y - 0.5));
            break;
        }
    }
    std::erase_if(polygons, [](const std::vector<CanvasPoint>& p) { return !artwork_detail::all_finite(p); });
    return polygons;
}

}  // namespace vantrelo
