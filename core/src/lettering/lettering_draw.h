// Drawing a lettering element from any glyph source.
#pragma once

#include "lettering/glyph_source.h"
#include "vantrelo/lettering.h"

namespace vantrelo::lettering_detail {

// The element's transform: `base` after a turn by rotationDegrees about the
// frame centre (when its absolute value exceeds 0.01 degree).
Affine lettering_transform(const ComicElement& element, const Affine& base);

void draw_lettering(Pixmap& pixmap, const ComicElement& element, const GlyphSource& glyphs,
                    const Affine& base);

}  // namespace vantrelo::lettering_detail
