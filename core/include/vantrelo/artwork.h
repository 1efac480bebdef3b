// Balloon and caption geometry: the outline of every balloon shape in the unit
// square, the polygons of every tail style, an element's outline and tail
// polygons in page points, and the bridges between chained balloons.
// Everything here is pure 64-bit geometry that needs no raster; `to_path`
// turns a polygon into the 32-bit `Path` that the rasteriser draws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/path.h"

namespace vantrelo {

// Points in the unit square: (0, 0) the frame's top-left, (1, 1) its bottom-right.
using UnitPointList = std::vector<CanvasPoint>;
// Polygons in page points relative to the frame's top-left corner.
using TailPolygonList = std::vector<std::vector<CanvasPoint>>;

// A closed polygon in page points (64-bit): move to the first point, a line to
// each following one, close. Always holds at least 3 finite points.
struct PolygonPath {
    std::vector<CanvasPoint> points;
    bool operator==(const PolygonPath&) const = default;
};

// ---------------------------------------------------------------------------
// Outlines

// The outline of a shape in the unit square, with increasing angle from the
// right-hand middle (1, 0.5) downwards first for the curved shapes; empty for headline.
UnitPointList balloon_outline_unit(BalloonShape shape);

// Samples i in [first, end) of a curved outline of `sample_count` samples
// (oval, rounded, rough, thought, burst, impact); empty for the other shapes.
UnitPointList outline_radius_samples(BalloonShape shape, std::size_t sample_count, std::size_t first,
                                     std::size_t end);

// ---------------------------------------------------------------------------
// Tails

// Where a tail points, in fractions of the frame: its tip when set, else (anchor, 1 + length).
CanvasPoint tail_tip_fraction(const ComicBalloonTail& tail);

// What every tail style is built from, in page points relative to the frame's top-left.
struct TailAxis {
    CanvasPoint centre;    // frame centre (w/2, h/2)
    CanvasPoint vector;    // from the centre to the tip
    CanvasPoint normal;    // unit normal (-v.y, v.x) / L
    double length = 0;     // L, length of `vector`
    double half_base = 0;  // half the base width
    double bend = 0;       // clamped to -1..1
};

// None when the tip lies on the centre (L at most 0.001) or the geometry is not finite.
std::optional<TailAxis> tail_axis(const ComicBalloonTail& tail, double w, double h);

// The polygons of a tail on a frame of w by h (the clamped frame size): none,
// one, or four circles for dots. Polygons with non-finite points are left out.
TailPolygonList balloon_tail_polygon(const ComicBalloonTail& tail, double w, double h);

// The four circles of a dots tail; `tip_offset` is the length of
// (tip.x - 0.5, tip.y - 0.5) in frame fractions.
TailPolygonList thought_tail_bubbles(const TailAxis& axis, double tip_offset);

// ---------------------------------------------------------------------------
// Paths

// None for fewer than 3 points or any non-finite point.
std::optional<PolygonPath> polygon_path(const std::vector<CanvasPoint>& points);

// The 32-bit path the rasteriser draws; none when a coordinate does not fit a float.
std::optional<Path> to_path(const PolygonPath& polygon);

// Tails drawn per balloon; later ones are kept in the document but not drawn.
inline constexpr std::size_t kMaxDrawnTails = 12;

struct ElementOutlinePaths {
    std::optional<PolygonPath> outline;  // none for headline or non-finite frames
    std::vector<PolygonPath> tails;      // in tail order; balloons only
};

// The element's outline and tail paths in page points.
ElementOutlinePaths element_outline_paths(const ComicElement& element);

// ---------------------------------------------------------------------------
// Bridges

// One connector between two chained balloons, drawn as a quadratic curve.
struct BalloonBridge {
    std::string fill_hex;     // the linking balloon's fillHex
    std::string stroke_hex;   // its strokeHex
    CanvasPoint start;        // centre of the linking balloon's frame
    CanvasPoint control;      // control point of the quadratic curve
    CanvasPoint end;          // centre of the linked balloon's frame
    double thickness = 0;     // page points
    double stroke_width = 0;  // the linking balloon's strokeWidth
    double opacity = 1;       // the smaller opacity of the two balloons
    bool operator==(const BalloonBridge&) const = default;
};

// Bridges filed under the id of the earlier balloon of each pair in page order.
using BalloonBridgeMap = std::unordered_map<Uuid, std::vector<BalloonBridge>, UuidHash>;

BalloonBridgeMap balloon_bridges(const ComicPage& page);

}  // namespace vantrelo
