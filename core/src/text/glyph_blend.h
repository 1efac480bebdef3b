// Blending glyph coverage into raw premultiplied ARGB32 pixels, shared by the
// public per-glyph call and the text block drawing (which holds the pixels
// for a whole block).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "vantrelo/fonts.h"
#include "vantrelo/model.h"
#include "vantrelo/path.h"

namespace vantrelo {

// A raster's pixels as the blend sees them (native-endian ARGB32 words).
struct PixelTarget {
    std::uint8_t* data = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
};

// A turn by more than 0.01 degree about a pivot, in 32-bit floats; nothing for
// smaller angles. Callers refuse non-finite angles and pivots first.
struct GlyphTurn {
    float cos_r = 1;
    float sin_r = 0;
    PointF pivot;

    static std::optional<GlyphTurn> from_degrees(float degrees, PointF pivot);
    PointF forward(PointF p) const;
    PointF inverse(PointF p) const;
};

// The pixel rectangle of glyph space that can land on the target once turned:
// the inversely turned target's bounding box, widened by a pixel for rounding.
PixelRect glyph_space_clip(const PixelTarget& target, const std::optional<GlyphTurn>& turn);

// What each coverage byte paints with a colour, worked out once per colour:
// alpha round(colour alpha x v) for v = byte / 255, or -1 where v is at most
// 0.01 and the pixel is skipped.
struct GlyphPaint {
    RgbaColor colour;
    std::uint32_t opaque = 0;  // the colour at alpha 255 as a premultiplied ARGB32 word
    std::array<std::int16_t, 256> alpha{};

    explicit GlyphPaint(RgbaColor colour);
};

void blend_coverage_into(const PixelTarget& target, const GlyphCoverage& glyph, const GlyphPaint& paint,
                         const std::optional<GlyphTurn>& turn);

}  // namespace vantrelo
