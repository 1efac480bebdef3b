// Lettering geometry without pixels: the text's lines, the warped glyph path
// and its fit into the element's frame, all in 32-bit floats.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lettering/glyph_source.h"
#include "vantrelo/lettering.h"

namespace vantrelo::lettering_detail {

// Trailing white space removed, at most kMaxLetteringChars characters kept, cut
// at line feeds (a carriage return before a line feed belongs to the break).
// Empty when nothing is left; empty lines inside keep their place.
std::vector<std::u32string> lettering_lines(std::string_view text);

std::vector<float> advance_widths(const GlyphSource& glyphs, float size, std::u32string_view line);

// The glyphs of all lines as one path around the origin (lines centred on 0),
// with arch, shear and tilt applied. None when no glyph has an outline.
std::optional<Path> build_lettering_path(const GlyphSource& glyphs, const std::vector<std::u32string>& lines,
                                         const LetteringSettings& settings);

// The frame as the lettering sees it: each side raised to at least 4.
struct LetteringFrame {
    float x = 0, y = 0, width = 4, height = 4;
    float centre_x() const { return x + width / 2; }
    float centre_y() const { return y + height / 2; }
};
LetteringFrame lettering_frame(const CanvasRect& frame);

struct FittedLettering {
    Path path;            // page points, before the element's rotation
    Path::Bounds bounds;  // of `path`
    float scale = 1;      // the fit factor k
};

// Centres the path on the frame (shifted up-left to leave room for the depth
// copies) and scales it to fill the frame less a margin, at most 1.65 times.
// None when the path's box is 0.1 or less on a side or not finite.
std::optional<FittedLettering> fit_lettering_path(const Path& path, const LetteringFrame& frame,
                                                  float stroke_width, float depth);

// lettering_lines, build_lettering_path and fit_lettering_path in one.
std::optional<FittedLettering> layout_lettering(const GlyphSource& glyphs, const ComicElement& element,
                                                const LetteringSettings& settings);

}  // namespace vantrelo::lettering_detail
