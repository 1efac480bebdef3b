// Snapping a moved element's edges and centre onto the page's guides and the
// other elements' edges and centres.
#pragma once

#include <vector>

#include "vantrelo/model.h"

namespace vantrelo {

struct SnapResult {
    std::vector<double> guides_x;  // empty or one value
    double offset_x = 0;
    std::vector<double> guides_y;
    double offset_y = 0;
};

inline constexpr double kDefaultSafeInset = 18.0;

// The snap of the element `id` proposed at (x, y); nothing within 5 units snaps nothing.
SnapResult snap_to_guides(const ComicPage& page, const Uuid& id, double x, double y);

}  // namespace vantrelo
