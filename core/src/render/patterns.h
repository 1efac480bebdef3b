// Fill patterns of panels, images and stickers: halftone dots, speed lines,
// crosshatching and paper grain, clipped to the element's outline.
#pragma once

#include "render/element_parts.h"
#include "vantrelo/model.h"
#include "vantrelo/path.h"
#include "vantrelo/raster.h"

namespace vantrelo::render_detail {

// Marks of one pattern are bounded by this count whatever the element's size.
inline constexpr std::int64_t kMaxPatternMarks = 1 << 18;

// The pattern path in page points, limited to marks that can reach `visible`
// (page points, the raster seen through the element transform); `filled` says
// whether it is filled (dots) or stroked, `stroke_width` its stroke width.
struct PatternPath {
    Path path;
    bool filled = false;
    float stroke_width = 1;
};
PatternPath fill_pattern_path(FillPattern pattern, const ElementBox& box, const Path::Bounds& visible);

// Draws the pattern in the stroke colour at alpha 56 x op (28 x op for paper),
// clipped to `outline` under `transform` when that clip can be made.
void draw_fill_pattern(Pixmap& pixmap, const Path& outline, FillPattern pattern, RgbaColor colour,
                       const ElementBox& box, const Affine& transform);

}  // namespace vantrelo::render_detail
