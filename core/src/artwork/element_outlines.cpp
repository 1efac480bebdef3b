// Polygon paths and an element's outline and tails in page points.
#include <algorithm>
#include <cmath>

#include "artwork/geometry.h"
#include "vantrelo/artwork.h"

namespace vantrelo {
namespace {

// An artwork record decides the shape for every kind; without one, a caption gets a box and all
// other kinds an oval.
BalloonShape element_shape(const ComicElement& element) {
    if (element.artwork) return element.artwork->shape;
    return element.kind == ElementKind::Caption ? BalloonShape::Box : BalloonShape::Oval;
}

}  // namespace

// An empty outline, such as the Headline shape gives, ends up here as no path rather than as an
// error.
std::optional<PolygonPath> polygon_path(const std::vector<CanvasPoint>& points) {
    if (points.size() < 3 || !artwork_detail::all_finite(points)) return std::nullopt;
    return PolygonPath{points};
}

// Narrows the points to float, so a polygon that passed the double check in polygon_path() can
// still be refused here. One bad point drops the whole path, never part of it.
std::optional<Path> to_path(const PolygonPath& polygon) {
    if (polygon.points.size() < 3) return std::nullopt;
    Path path;
    bool first = true;
    for (const CanvasPoint& p : polygon.points) {
        const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        // Finite doubles beyond the float range become infinite here.
        if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
        if (first)
            path.move_to(x, y);
        else
            path.line_to(x, y);
        first = false;
    }
    path.close();
    return path;
}

ElementOutlinePaths element_outline_paths(const ComicElement& element) {
    ElementOutlinePaths result;
    const CanvasPoint origin = element.frame.origin;
    // fmax: a NaN size counts as the 1-point minimum too.
    const double w = std::fmax(element.frame.size.width, 1.0);
    const double h = std::fmax(element.frame.size.height, 1.0);

    UnitPointList outline = balloon_outline_unit(element_shape(element));
    // Unit points are stretched by the size and then shifted: with a frame at (10, 20) of 200 x
    // 100, the point (0.5, 1) lands on (110, 120).
    for (CanvasPoint& p : outline) p = {origin.x + p.x * w, origin.y + p.y * h};
    result.outline = polygon_path(outline);

    if (element.kind != ElementKind::Balloon) return result;
    const std::vector<ComicBalloonTail> tails = effective_balloon_tails(element);
    const std::size_t drawn = std::min(tails.size(), kMaxDrawnTails);
    for (std::size_t i = 0; i < drawn; ++i) {
        // One tail may give several polygons (four circles for the Dots style), so result.tails
        // can be longer than the number of tails drawn.
        for (std::vector<CanvasPoint>& polygon : balloon_tail_polygon(tails[i], w, h)) {
            // Tail polygons are relative to the frame's top-left corner, unlike the outline, which
            // already holds the origin by now.
            for (CanvasPoint& p : polygon) p = artwork_detail::add(p, origin);
            if (std::optional<PolygonPath> path = polygon_path(polygon))
                result.tails.push_back(std::move(*path));
        }
    }
    return result;
}

}  // namespace vantrelo
