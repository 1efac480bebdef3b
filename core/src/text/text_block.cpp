#include "vantrelo/text.h"

namespace vantrelo {

// Placeholder bodies so callers link while the layout is being written.
float text_line_width(const FontFace&, std::string_view, float) {
    return 0;
}
std::vector<std::string> wrap_text_lines(const FontFace&, std::string_view, float, float) {
    return {};
}
std::optional<TextBlockLayout> fit_text_block(const FontFace&, std::string_view, float, float, float) {
    return std::nullopt;
}
std::vector<PlacedTextLine> place_text_block(const FontFace&, const TextBlockLayout&, float, float, float,
                                             float, bool) {
    return {};
}
void layout_text_block(Pixmap&, const FontFace&, std::string_view, float, float, float, float, float,
                       RgbaColor, bool, float, float, float) {}
void blend_glyph_coverage(Pixmap&, const GlyphCoverage&, RgbaColor, float, PointF) {}

}  // namespace vantrelo
