// Text blocks of balloons and captions: wrapping into a box, shrinking until
// the text fits, centring, and drawing glyph coverage straight into a
// premultiplied raster.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrelo/fonts.h"
#include "vantrelo/model.h"
#include "vantrelo/path.h"
#include "vantrelo/raster.h"

namespace vantrelo {

// The lines a text block is drawn with, at its final size.
struct TextBlockLayout {
    std::vector<std::string> lines;  // UTF-8, trailing white space removed
    float size = 0;                  // pixels
    float line_height = 0;           // 1.12 x size
};

// Sum of the characters' advances in pixels at text size `size`.
float text_line_width(const FontFace& face, std::string_view line, float size);

// Wraps the text at `box_width` pixels for text size `size`: source lines at
// line feeds, pieces after spaces, words wider than the box broken between
// characters; trailing white space of every line removed.
std::vector<std::string> wrap_text_lines(const FontFace& face, std::string_view text, float size,
                                         float box_width);

// The fit loop: wraps and shrinks (by 0.9, down to 6.5) until the lines fit the
// box height. Nothing when nothing would be drawn: size at most 1 or not finite,
// or a text that is only white space.
std::optional<TextBlockLayout> fit_text_block(const FontFace& face, std::string_view text, float size,
                                              float box_width, float box_height);

// Where each line of a fitted block starts: x of its first glyph and its baseline.
struct PlacedTextLine {
    float x = 0;
    float baseline = 0;
    float width = 0;
};
std::vector<PlacedTextLine> place_text_block(const FontFace& face, const TextBlockLayout& layout, float left,
                                             float top, float width, float height, bool centre);

// Fits, places (optionally centred) and draws a text in a box of the raster,
// turned by `rotation_degrees` about the pivot when that exceeds 0.01 degree.
// `colour` is straight; lines are not clipped to the box. Non-finite geometry
// draws nothing.
void layout_text_block(Pixmap& pixmap, const FontFace& face, std::string_view text, float size, float left,
                       float top, float width, float height, RgbaColor colour, bool centre,
                       float rotation_degrees, float pivot_x, float pivot_y);

// Blends one outlined glyph into the raster: alpha round(colour alpha x |v|),
// premultiplied source-over in 8-bit integer arithmetic; a result whose colour
// exceeds its alpha is not written. When turned, every raster pixel of the
// turned box takes the coverage found at its inversely turned position
// (nearest sample), so turned glyphs have no holes.
void blend_glyph_coverage(Pixmap& pixmap, const GlyphCoverage& glyph, RgbaColor colour,
                          float rotation_degrees, PointF pivot);

}  // namespace vantrelo
