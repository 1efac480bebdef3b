// The off-screen renderer's own fonts: three faces built into the program and
// an optional fallback for text beyond ASCII, all parsed by FreeType.
//
// FreeType faces are not thread-safe: a RenderFonts owns its library, faces
// and font bytes, can be moved to another thread, and is never shared between
// threads (an export loads its own).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrelo/font_paths.h"
#include "vantrelo/model.h"
#include "vantrelo/path.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace vantrelo {

// One segment of a glyph outline in unscaled font units, y up.
struct GlyphSegment {
    enum class Kind : std::uint8_t { Line, Quad, Cubic };
    Kind kind = Kind::Line;
    PointF from;
    PointF control1;  // Quad and Cubic
    PointF control2;  // Cubic
    PointF to;
};

// A glyph's outline in font units with its bounding box (control points included).
struct GlyphOutline {
    std::vector<GlyphSegment> segments;
    float x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

// A glyph outlined at a pixel size and position: its pixel box on the target
// raster (y down) and the rasteriser's coverage per pixel of the box, row after
// row, as 0..255 (a byte keeps large glyphs small in memory).
struct GlyphCoverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    // Coverage 0..1 of the pixel in column `column`, row `row` of the box.
    float at(int column, int row) const {
        return float(coverage[std::size_t(row) * std::size_t(width) + std::size_t(column)]) / 255.0f;
    }
};

// A pixel rectangle [left, right) x [top, bottom).
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One parsed face. Methods are const because they do not change what the face
// describes; they do use FreeType's per-face glyph slot, hence one thread only.
class FontFace {
  public:
    FontFace() = default;
    FontFace(FT_Face face, std::string name);
    FontFace(FontFace&& other) noexcept;
    FontFace& operator=(FontFace&& other) noexcept;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // Family name the face was loaded as ("RedHatText", "Bangers", "BebasNeue", or the fallback's path).
    const std::string& name() const { return name_; }

    // Glyph id of a character; 0 (the missing-glyph shape) when the face lacks it.
    std::uint32_t glyph_id(char32_t c) const;
    // Unscaled ascent and descent in font units (descent is negative below the baseline).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    // Pixels per font unit for a text size in pixels: size / (ascent - descent).
    float scale_for_size(float size) const { return size / (ascent_ - descent_); }
    // Unscaled horizontal advance of a glyph in font units.
    float advance(std::uint32_t glyph) const;
    // Unscaled advance of a character's glyph.
    float char_advance(char32_t c) const { return advance(glyph_id(c)); }

    // The union of all glyph boxes in font units (y up), as the font declares it.
    struct UnitBox {
        float x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    };
    UnitBox bounds() const { return bounds_; }

    // The glyph's outline in font units; nothing for a glyph without one (a space).
    std::optional<GlyphOutline> outline(std::uint32_t glyph) const;

    // The glyph at text size `size` pixels with its origin at (x, baseline)
    // (pixels, y down), limited to `clip` when given. Nothing when the glyph has
    // no outline, lies outside the clip or is too far out to rasterise.
    std::optional<GlyphCoverage> rasterize(std::uint32_t glyph, float size, float x, float baseline,
                                           std::optional<PixelRect> clip = std::nullopt) const;

  private:
    FT_Face face_ = nullptr;
    std::string name_;
    float ascent_ = 0;
    float descent_ = 0;
    UnitBox bounds_;
};

class RenderFonts {
  public:
    RenderFonts(RenderFonts&&) noexcept;
    RenderFonts& operator=(RenderFonts&&) noexcept;
    RenderFonts(const RenderFonts&) = delete;
    RenderFonts& operator=(const RenderFonts&) = delete;
    ~RenderFonts();

    const FontFace& red_hat_text() const;
    const FontFace& bangers() const;
    const FontFace& bebas_neue() const;
    // Nothing when no fallback font could be read and parsed.
    const FontFace* fallback() const;

  private:
    struct State;
    explicit RenderFonts(std::unique_ptr<State> state);
    friend RenderFonts load_render_fonts(std::span<const FontFileCandidate> fallback_candidates);
    std::unique_ptr<State> state_;
};

// The three embedded faces and the first fallback of render_fallback_font_candidates()
// that reads and parses. An embedded face that does not parse stops the program.
RenderFonts load_render_fonts();
// The same with the fallback taken from the given candidates (tests point it elsewhere).
RenderFonts load_render_fonts(std::span<const FontFileCandidate> fallback_candidates);

// The face for a text: the fallback at the first character beyond U+007F when
// there is one; else by name: "Bangers" (case-sensitive) anywhere gives Bangers,
// else "Bebas" gives BebasNeue, else RedHatText. An absent name counts as empty.
const FontFace& pick_render_font(const RenderFonts& fonts, const std::optional<std::string>& font_name,
                                 std::string_view text);

}  // namespace vantrelo
