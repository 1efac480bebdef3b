// Hostile elements shared by the tests and the benches.
#pragma once

#include <cstddef>
#include <vector>

#include "vantrelo/model.h"

namespace vantrelo::hostile {

// A full-page panel whose freeform outline zigzags from bottom to top across
// its frame and closes with a diagonal crossing every stroke: the worst case
// for the rasteriser.
inline ComicElement zigzag_panel(std::size_t points) {
    ComicElement e = new_element(ElementKind::Panel, 306, 396);
    e.frame = {{36, 36}, {540, 720}};
    std::vector<CanvasPoint> corners;
    for (std::size_t i = 0; i < points; ++i)
        corners.push_back({double(i) / double(points), i % 2 ? 0.0 : 1.0});
    e.freeformPoints = std::move(corners);
    return e;
}

}  // namespace vantrelo::hostile
