// Display lettering: the glyph outlines of a lettering element's text become
// one path with an arch warp, a shear, a per-glyph tilt and stacked depth
// copies, fitted into the element's frame and drawn as shadow, depth copies,
// outline and solid or gradient fill.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/path.h"
#include "vantrelo/raster.h"

namespace vantrelo {

class FontFace;

// Characters of a lettering text that are drawn; the rest is ignored so that a
// pasted novel cannot freeze the editor.
inline constexpr std::size_t kMaxLetteringChars = 2000;

// A lettering element's settings with defaults filled in and clamps applied.
// A NaN setting counts as unset; a NaN opacity as 0.
struct LetteringSettings {
    float size = 48;    // fontSize, 8 .. 256
    float depth = 5;    // letteringDepth, 0 .. 32
    float warp = 0;     // letteringWarp, -1 .. 1
    float shear = 0;    // letteringShear, -0.6 .. 0.6
    float tilt = 0;     // glyphTiltDegrees, -45 .. 45
    float opacity = 1;  // 0 .. 1
    bool operator==(const LetteringSettings&) const = default;
};

LetteringSettings lettering_settings(const ComicElement& element);

// One advance per character of a line at size `size`: max(advance x scale, 0.22 x size).
std::vector<float> glyph_advance_widths(const FontFace& face, float size, std::u32string_view line);

// Draws a lettering element into the raster; `base` maps page points to pixels.
// Draws nothing for blank text or geometry that is not finite.
void render_lettering(Pixmap& pixmap, const ComicElement& element, const FontFace& face, const Affine& base);

}  // namespace vantrelo
