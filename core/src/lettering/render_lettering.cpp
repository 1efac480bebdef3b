// The lettering entry points on a font face.
#include "lettering/glyph_source.h"
#include "lettering/lettering_draw.h"
#include "lettering/lettering_layout.h"
#include "vantrelo/lettering.h"

namespace vantrelo {

// Wraps the font face in a temporary FaceGlyphs, so that measuring and drawing share the code
// written for any GlyphSource; the wrapper lives only until each call returns.
std::vector<float> glyph_advance_widths(const FontFace& face, float size, std::u32string_view line) {
    return lettering_detail::advance_widths(lettering_detail::FaceGlyphs(face), size, line);
}

void render_lettering(Pixmap& pixmap, const ComicElement& element, const FontFace& face, const Affine& base) {
    lettering_detail::draw_lettering(pixmap, element, lettering_detail::FaceGlyphs(face), base);
}

}  // namespace vantrelo
