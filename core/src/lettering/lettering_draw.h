// Drawing a lettering element from any glyph source.
#pragma once

#include "lettering/glyph_source.h"
#include "vantrelo/lettering.h"

namespace vantrelo::lettering_detail {

// The element's transform: `base` after a turn by rotationDegrees about the
// frame centre (when its absolute value exceeds 0.01 degree).
Affine lettering_transform(const ComicElement& element, const Affine& base);

// How the depth copies reach the raster: rasterised once and laid down at each
// offset, or each one filled and stroked on its own (the slow reference).
enum class CopyDrawing { Cached, OneByOne };

void draw_lettering(Pixmap& pixmap, const ComicElement& element, const GlyphSource& glyphs,
                    const Affine& base, CopyDrawing copy_drawing = CopyDrawing::Cached);

}  // namespace vantrelo::lettering_detail
