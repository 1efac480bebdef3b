// The lettering entry points on a font face.
#include "vantrelo/lettering.h"

namespace vantrelo {

// The face's glyphs are wired in with the render fonts; until then nothing is drawn.
std::vector<float> glyph_advance_widths(const FontFace&, float, std::u32string_view line) {
    return std::vector<float>(line.size(), 0.0f);
}

void render_lettering(Pixmap&, const ComicElement&, const FontFace&, const Affine&) {}

}  // namespace vantrelo
