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

// What the patterns of one page may cost together, in units of about one
// halftone dot: a dot costs 1, a line 1 plus one per 100 pixels of its
// length, the clip of an element 1 plus one per 20,000 pixels it covers. A
// page of ordinary patterned panels uses a few thousand; a page of thousands
// of them stops drawing patterns when the budget is spent (about half a
// second of drawing at 300 DPI) instead of taking a minute.
inline constexpr std::int64_t kPagePatternUnits = 1 << 16;

// The pattern path in page points, limited to marks that can reach `visible`
// (page points, the raster seen through the element transform); `filled` says
// whether it is filled (dots) or stroked, `stroke_width` its stroke width.
struct PatternPath {
    Path path;
    bool filled = false;
    float stroke_width = 1;
};
// Each mark is taken from `units_left` (see kPagePatternUnits) at `stretch`
// pixels per point; marks stop when the units run out.
PatternPath fill_pattern_path(FillPattern pattern, const ElementBox& box, const Path::Bounds& visible,
                              float stretch, std::int64_t& units_left);

// Draws the pattern in the stroke colour at alpha 56 x op (28 x op for paper),
// clipped to `outline` under `transform` when that clip can be made.
void draw_fill_pattern(Pixmap& pixmap, const Path& outline, FillPattern pattern, RgbaColor colour,
                       const ElementBox& box, const Affine& transform, std::int64_t& units_left);

}  // namespace vantrelo::render_detail
