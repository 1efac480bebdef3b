// Bridges between chained balloons of a page.
#include <algorithm>
#include <cmath>

#include "artwork/geometry.h"
#include "vantrelo/artwork.h"

namespace vantrelo {
namespace {

CanvasPoint frame_centre(const CanvasRect& frame) {
    return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

}  // namespace

BalloonBridgeMap balloon_bridges(const ComicPage& page) {
    const std::vector<ComicElement>& elements = page.elements;
    std::unordered_map<Uuid, std::size_t, UuidHash> balloon_index;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].kind == ElementKind::Balloon)
            balloon_index.emplace(elements[i].id, i);  // first id wins

    // Each balloon makes at most one bridge of its own: no chain is followed, so cycles cannot loop.
    BalloonBridgeMap bridges;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ComicElement& a = elements[i];
        if (a.kind != ElementKind::Balloon || !a.artwork || !a.artwork->nextBalloonId) continue;
        const auto found = balloon_index.find(*a.artwork->nextBalloonId);
        if (found == balloon_index.end() || found->second == i) continue;
        const std::size_t j = found->second;
        const ComicElement& b = elements[j];

        const CanvasPoint p0 = frame_centre(a.frame);
        const CanvasPoint p2 = frame_centre(b.frame);
        const CanvasPoint mid = {(p0.x + p2.x) / 2, (p0.y + p2.y) / 2};
        const CanvasPoint d = {p2.x - p0.x, p2.y - p0.y};
        const double bend = std::clamp(a.artwork->bridgeBend, -1.0, 1.0);
        // The perpendicular is deliberately not normalised: the bow grows with the distance.
        const CanvasPoint control = {mid.x - bend * d.y, mid.y + bend * d.x};
        const double thickness = std::fmax(std::fmin(a.frame.size.height, b.frame.size.height), 22.0) * 0.1;

        // Nothing drawable comes of non-finite geometry.
        if (!artwork_detail::is_finite(p0) || !artwork_detail::is_finite(p2) ||
            !artwork_detail::is_finite(control) || !std::isfinite(thickness))
            continue;

        BalloonBridge bridge{a.fillHex,
                             a.strokeHex,
                             p0,
                             control,
                             p2,
                             thickness,
                             a.strokeWidth,
                             std::fmin(a.opacity, b.opacity)};
        bridges[elements[std::min(i, j)].id].push_back(std::move(bridge));
    }
    return bridges;
}

}  // namespace vantrelo
