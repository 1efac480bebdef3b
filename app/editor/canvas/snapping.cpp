/*
 * Collects guide positions for each axis from the page and its other elements, then lets snap_axis
 * pick the nearest one for the moved element. The axes are independent, so an element can snap on
 * one and move freely on the other.
 */
#include "editor/canvas/snapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantrelo {

namespace {

struct AxisSnap {
    std::optional<double> guide;
    double offset = 0;
};

// Left edge against every candidate, then centre, then far edge: the first of equal distances wins.
AxisSnap snap_axis(const std::vector<double>& candidates, double start, double length) {
    // Starts above the limit of 5, so finding nothing ends in the empty result. Edge 97 with a
    // guide at 100 gives offset 3; a distance of 5 still snaps, 5.5 does not.
    double best = 6.0;
    AxisSnap snap;
    for (const double edge : {start, start + length / 2, start + length}) {
        for (const double candidate : candidates) {
            const double d = std::abs(candidate - edge);
            if (d < best) {
                best = d;
                snap = {candidate, candidate - edge};
            }
        }
    }
    if (best > 5.0) return {};
    return snap;
}

}  // namespace

SnapResult snap_to_guides(const ComicPage& page, const Uuid& id, double x, double y) {
    auto moving = std::ranges::find_if(page.elements, [&](const ComicElement& e) { return e.id == id; });
    if (moving == page.elements.end()) return {};
    const double m = page.safeAreaInset.value_or(kDefaultSafeInset);
    // A page 600 wide with inset 18 offers 300, 18 and 582.
    std::vector<double> xs = {page.width / 2, m, page.width - m};
    std::vector<double> ys = {page.height / 2, m, page.height - m};
    for (const ComicElement& e : page.elements) {
        // Its own stored frame is left out, or the element would stick to where it was.
        if (e.id == id) continue;
        const CanvasRect& f = e.frame;
        xs.insert(xs.end(), {f.origin.x, f.origin.x + f.size.width / 2, f.origin.x + f.size.width});
        ys.insert(ys.end(), {f.origin.y, f.origin.y + f.size.height / 2, f.origin.y + f.size.height});
    }
    const AxisSnap sx = snap_axis(xs, x, moving->frame.size.width);
    const AxisSnap sy = snap_axis(ys, y, moving->frame.size.height);
    SnapResult result;
    if (sx.guide) {
        result.guides_x = {*sx.guide};
        result.offset_x = sx.offset;
    }
    if (sy.guide) {
        result.guides_y = {*sy.guide};
        result.offset_y = sy.offset;
    }
    return result;
}

}  // namespace vantrelo
