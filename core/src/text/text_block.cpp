/*
 * Fits text into a box and draws it. The text is decoded once into parallel arrays of characters,
 * glyphs and unscaled advances, and wrapping, measuring and drawing then work on index ranges into
 * those arrays. The fit loop wraps at ever smaller sizes, placement turns the line widths into pen
 * positions, and drawing walks the same ranges glyph by glyph. The layout functions hand their
 * lines out as UTF-8 strings instead, because the ranges mean nothing without the arrays.
 */
#include "vantrelo/text.h"

#include <cmath>

#include "text/glyph_blend.h"
#include "text/unicode.h"
#include "vantrelo/numeric.h"

namespace vantrelo {

namespace {

// The fit loop multiplies by 0.9 until 7 pixels at most; from the largest
// float that takes about 830 steps. The cap only guarantees the end.
constexpr int kMaxFitSteps = 1000;

// A text decoded once, with each character's glyph and unscaled advance, so
// that wrapping at every size of the fit loop only multiplies.
struct ShapedText {
    // The three arrays run in parallel: index k is the same character in each, and every LineRange
    // relies on that.
    std::u32string chars;
    std::vector<std::uint32_t> glyphs;
    std::vector<float> advances;  // font units

    // The loop reads chars, not the parameter, which has been moved from by then.
    ShapedText(const FontFace& face, std::u32string text) : chars(std::move(text)) {
        glyphs.reserve(chars.size());
        advances.reserve(chars.size());
        for (char32_t c : chars) {
            glyphs.push_back(face.glyph_id(c));
            advances.push_back(face.advance(glyphs.back()));
        }
    }
};

// A line as a range of the shaped text.
struct LineRange {
    // Half-open indices into the ShapedText arrays; begin == end is a blank line.
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Adds up plain advances, trailing spaces included. Drawing moves its pen by the same products, so
// measured and drawn widths agree.
float range_width(const ShapedText& text, LineRange line, float scale) {
    float width = 0;
    for (std::size_t k = line.begin; k < line.end; ++k) width += text.advances[k] * scale;
    return width;
}

// Only the end is trimmed, so leading spaces stay as indentation. A line of nothing but white
// space becomes empty but is still a line.
LineRange trim_end(const ShapedText& text, LineRange line) {
    while (line.end > line.begin && is_unicode_white_space(text.chars[line.end - 1])) --line.end;
    return line;
}

// Wraps one source line [begin, end) of the text, appending the emitted lines.
void wrap_source_line(const ShapedText& text, std::size_t begin, std::size_t end, float scale,
                      float box_width, std::vector<LineRange>& out) {
    LineRange current{begin, begin};
    // Width of the current line before trimming, so spaces at its end count towards the box.
    float width = 0;
    auto emit = [&] { out.push_back(trim_end(text, current)); };
    std::size_t piece_begin = begin;
    while (piece_begin < end) {
        // A piece runs up to and including the next space.
        std::size_t piece_end = piece_begin;
        while (piece_end < end && text.chars[piece_end] != U' ') ++piece_end;
        if (piece_end < end) ++piece_end;

        const float piece_width = range_width(text, {piece_begin, piece_end}, scale);
        // A piece that doesn't fit moves whole to a new line. On an empty line it stays put, since
        // breaking there would only emit a blank line; the loop below splits it if needed.
        if (current.end > current.begin && width + piece_width > box_width) {
            emit();
            current = {piece_begin, piece_begin};
            width = 0;
        }
        // Goes character by character to split a piece wider than the box. With advances of 10 and
        // a box of 25, "abcde" gives "ab", "cd" and "e". The non-empty test lets each line take at
        // least one character, so even a box narrower than a glyph makes progress.
        for (std::size_t k = piece_begin; k < piece_end; ++k) {
            const float advance = text.advances[k] * scale;
            width += advance;
            if (current.end > current.begin && width > box_width) {
                emit();
                if (text.chars[k] == U' ') {
                    // A space that overflows ends the line; starting the next
                    // line with it would leave a blank line once trimmed.
                    current = {k + 1, k + 1};
                    width = 0;
                } else {
                    current = {k, k + 1};
                    width = advance;
                }
            } else {
                current.end = k + 1;
            }
        }
        piece_begin = piece_end;
    }
    // Runs even when nothing was added, so an empty source line still yields one blank line.
    emit();
}

std::vector<LineRange> wrap_shaped(const ShapedText& text, float scale, float box_width) {
    std::vector<LineRange> lines;
    const std::u32string_view all(text.chars);
    for (std::u32string_view source : split_source_lines(all)) {
        // The source lines are views into the text's own characters, so pointer distance gives the
        // index. "ab\n\ncd" becomes the ranges 0-2, 3-3 and 4-6.
        const std::size_t begin = std::size_t(source.data() - all.data());
        wrap_source_line(text, begin, begin + source.size(), scale, box_width, lines);
    }
    return lines;
}

std::string range_text(const ShapedText& text, LineRange line) {
    return encode_utf8(std::u32string_view(text.chars).substr(line.begin, line.end - line.begin));
}

// The ranges are only usable with the ShapedText they were cut from.
struct FittedRanges {
    std::vector<LineRange> lines;
    float size = 0;
    float line_height = 0;
};

std::optional<FittedRanges> fit_shaped(const FontFace& face, const ShapedText& text, float size,
                                       float box_width, float box_height) {
    // Written as a negated comparison so that NaN is refused along with sizes of 1 and less.
    if (!(size > 1.0f) || !std::isfinite(size)) return std::nullopt;
    if (trim_white_space(text.chars).empty()) return std::nullopt;
    FittedRanges fit;
    // Wraps afresh at each size, since smaller glyphs may need fewer lines. Three lines at size 10
    // need 33.6 pixels; in a box 30 high they shrink to 9 (30.24, still too tall) and then 8.1
    // (about 27.2). At 7 or below the result is taken even if it overflows the box.
    for (int step = 0;; ++step) {
        fit.size = size;
        fit.line_height = 1.12f * size;
        fit.lines = wrap_shaped(text, face.scale_for_size(size), box_width);
        if (float(fit.lines.size()) * fit.line_height <= box_height || size <= 7.0f || step >= kMaxFitSteps)
            break;
        // The floor matters just above 7: 7.1 would drop to 6.39 and becomes 6.5 instead. A text
        // that starts at 7 or less is never shrunk.
        size = std::fmax(0.9f * size, 6.5f);
    }
    return fit;
}

// Baseline of the first line and the x of each line, shared by the public
// placement and the drawing.
struct Placement {
    float first_baseline = 0;
    std::vector<float> line_x;
    std::vector<float> line_width;
};

Placement place(const FontFace& face, float size, float line_height, const std::vector<float>& widths,
                float left, float top, float width, float height, bool centre) {
    Placement p;
    float block_top = top;
    // The floor of 0 keeps a block taller than the box starting at its top edge, so the overflow
    // goes below rather than on both sides.
    if (centre) block_top += nan_max((height - float(widths.size()) * line_height) / 2.0f, 0.0f);
    // The ascent's share of the full font height, times the size. With ascent 800, descent -200
    // and size 10 the baseline lies 8 pixels below the block's top.
    p.first_baseline = block_top + face.ascent() * size / (face.ascent() - face.descent());
    for (float w : widths) {
        p.line_x.push_back(centre ? left + nan_max((width - w) / 2.0f, 0.0f) : left);
        p.line_width.push_back(w);
    }
    return p;
}

}  // namespace

float text_line_width(const FontFace& face, std::string_view line, float size) {
    const ShapedText text(face, decode_utf8(line));
    return range_width(text, {0, text.chars.size()}, face.scale_for_size(size));
}

// Wraps at exactly the given size, with no shrinking and no limit on height.
std::vector<std::string> wrap_text_lines(const FontFace& face, std::string_view text, float size,
                                         float box_width) {
    const ShapedText shaped(face, decode_utf8(text));
    std::vector<std::string> lines;
    for (LineRange line : wrap_shaped(shaped, face.scale_for_size(size), box_width))
        lines.push_back(range_text(shaped, line));
    return lines;
}

std::optional<TextBlockLayout> fit_text_block(const FontFace& face, std::string_view text, float size,
                                              float box_width, float box_height) {
    const ShapedText shaped(face, decode_utf8(text));
    std::optional<FittedRanges> fit = fit_shaped(face, shaped, size, box_width, box_height);
    if (!fit) return std::nullopt;
    TextBlockLayout layout;
    layout.size = fit->size;
    layout.line_height = fit->line_height;
    // The lines are copied out as strings because the shaped text ends with this call.
    for (LineRange line : fit->lines) layout.lines.push_back(range_text(shaped, line));
    return layout;
}

std::vector<PlacedTextLine> place_text_block(const FontFace& face, const TextBlockLayout& layout, float left,
                                             float top, float width, float height, bool centre) {
    std::vector<float> widths;
    // Measures the strings again at the layout's size, so lines and size must come from the same
    // fit; another size would put centred lines off centre.
    for (const std::string& line : layout.lines) widths.push_back(text_line_width(face, line, layout.size));
    const Placement p =
        place(face, layout.size, layout.line_height, widths, left, top, width, height, centre);
    std::vector<PlacedTextLine> placed;
    for (std::size_t k = 0; k < widths.size(); ++k)
        placed.push_back({p.line_x[k], p.first_baseline + float(k) * layout.line_height, widths[k]});
    return placed;
}

void layout_text_block(Pixmap& pixmap, const FontFace& face, std::string_view text, float size, float left,
                       float top, float width, float height, RgbaColor colour, bool centre,
                       float rotation_degrees, float pivot_x, float pivot_y) {
    if (!pixmap.valid()) return;
    // The turn and the clip need finite numbers. The size is missing here because fit_shaped
    // refuses a non-finite one itself.
    for (float v : {left, top, width, height, rotation_degrees, pivot_x, pivot_y})
        if (!std::isfinite(v)) return;
    const ShapedText shaped(face, decode_utf8(text));
    const std::optional<FittedRanges> fit = fit_shaped(face, shaped, size, width, height);
    if (!fit) return;

    // Must come from the fitted size, not the requested one, or the pen would drift from the
    // widths the lines were wrapped to.
    const float scale = face.scale_for_size(fit->size);
    std::vector<float> widths;
    widths.reserve(fit->lines.size());
    for (LineRange line : fit->lines) widths.push_back(range_width(shaped, line, scale));
    const Placement p = place(face, fit->size, fit->line_height, widths, left, top, width, height, centre);

    const PixelTarget target{pixmap.data(), pixmap.stride(), int(pixmap.width()), int(pixmap.height())};
    const std::optional<GlyphTurn> turn = GlyphTurn::from_degrees(rotation_degrees, {pivot_x, pivot_y});
    // The clip lies in unturned text coordinates, so the tests below compare plain pen positions
    // even when the block is rotated.
    const PixelRect clip = glyph_space_clip(target, turn);
    const GlyphPaint paint(colour);
    // Lines and glyphs that cannot reach the raster are skipped before any
    // outline is loaded. The font's declared box bounds most glyphs, but some
    // fonts draw a little past it (commas below, per mille signs), so a tenth
    // of the size is added; the exact glyph box is applied when rasterising.
    const FontFace::UnitBox reach = face.bounds();
    // Two pixels plus a tenth of the size: 4 pixels at size 20.
    const float slack = 2.0f + 0.1f * fit->size;
    // Font units count upwards while pixels count downwards, so y_max gives the reach above the
    // baseline and y_min the reach below. The fmax keeps a box lying wholly on one side from
    // shrinking the margin.
    const float above = std::fmax(reach.y_max, 0.0f) * scale + slack;
    const float below = std::fmax(-reach.y_min, 0.0f) * scale + slack;
    const float before = std::fmax(-reach.x_min, 0.0f) * scale + slack;
    const float after = std::fmax(reach.x_max, 0.0f) * scale + slack;

    for (std::size_t k = 0; k < fit->lines.size(); ++k) {
        const float baseline = p.first_baseline + float(k) * fit->line_height;
        if (baseline + below < float(clip.top) || baseline - above > float(clip.bottom)) continue;
        float x = p.line_x[k];
        const LineRange line = fit->lines[k];
        for (std::size_t c = line.begin; c < line.end; ++c) {
            // Ends the line rather than skipping one glyph, which relies on the pen moving right:
            // the glyphs after this one start further out still.
            if (x > float(clip.right) + before) break;
            if (x + after >= float(clip.left)) {
                if (auto glyph = face.rasterize(shaped.glyphs[c], fit->size, x, baseline, clip))
                    blend_coverage_into(target, *glyph, paint, turn);
            }
            // Also runs for glyphs that were skipped or gave no raster, so the ones after them
            // keep their places.
            x += shaped.advances[c] * scale;
        }
    }
    pixmap.mark_dirty();
}

}  // namespace vantrelo
