// Small 64-bit point helpers shared by the balloon geometry units.
#pragma once

#include <cmath>
#include <vector>

#include "vantrelo/model.h"

namespace vantrelo::artwork_detail {

inline CanvasPoint add(CanvasPoint a, CanvasPoint b) {
    return {a.x + b.x, a.y + b.y};
}
inline CanvasPoint scaled(CanvasPoint p, double k) {
    return {p.x * k, p.y * k};
}
inline bool is_finite(CanvasPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline bool all_finite(const std::vector<CanvasPoint>& points) {
    for (const CanvasPoint& p : points)
        if (!is_finite(p)) return false;
    return true;
}

}  // namespace vantrelo::artwork_detail
