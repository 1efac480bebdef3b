// What display lettering needs of a font face, in unscaled font units. The
// lettering geometry is written against this so that it can be tested with
// synthetic glyphs; render_lettering adapts a FontFace to it.
#pragma once

#include <optional>

#include "vantrelo/fonts.h"

namespace vantrelo::lettering_detail {

class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    virtual float ascent() const = 0;
    // Negative below the baseline.
    virtual float descent() const = 0;
    // Unscaled advance of the character's glyph.
    virtual float advance(char32_t c) const = 0;
    // Nothing for a glyph without outline (a space).
    virtual std::optional<GlyphOutline> outline(char32_t c) const = 0;
};

// The glyphs of a parsed face.
class FaceGlyphs final : public GlyphSource {
  public:
    explicit FaceGlyphs(const FontFace& face) : face_(face) {}
    float ascent() const override { return face_.ascent(); }
    float descent() const override { return face_.descent(); }
    float advance(char32_t c) const override { return face_.advance(face_.glyph_id(c)); }
    std::optional<GlyphOutline> outline(char32_t c) const override {
        return face_.outline(face_.glyph_id(c));
    }

  private:
    const FontFace& face_;
};

}  // namespace vantrelo::lettering_detail
