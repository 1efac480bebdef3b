#include "text/glyph_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vantrelo/numeric.h"
#include "vantrelo/text.h"

namespace vantrelo {

namespace {

// One pixel of source-over: premultiplied 8-bit arithmetic with integer division.
// Written only when no colour channel ends above the alpha.
inline void blend_pixel(std::uint8_t* pixel, std::uint32_t a, RgbaColor colour) {
    std::uint32_t word;
    std::memcpy(&word, pixel, 4);
    const std::uint32_t inv = 255 - a;
    const std::uint32_t da = word >> 24;
    const std::uint32_t dr = (word >> 16) & 0xFF;
    const std::uint32_t dg = (word >> 8) & 0xFF;
    const std::uint32_t db = word & 0xFF;
    const std::uint32_t ra = std::min<std::uint32_t>(a + inv * da / 255, 255);
    const std::uint32_t rr = std::min<std::uint32_t>((a * colour.r + inv * dr) / 255, 255);
    const std::uint32_t rg = std::min<std::uint32_t>((a * colour.g + inv * dg) / 255, 255);
    const std::uint32_t rb = std::min<std::uint32_t>((a * colour.b + inv * db) / 255, 255);
    if (rr > ra || rg > ra || rb > ra) return;
    word = ra << 24 | rr << 16 | rg << 8 | rb;
    std::memcpy(pixel, &word, 4);
}

// The alpha a coverage value paints with; nothing when the coverage is negligible.
inline std::optional<std::uint32_t> coverage_alpha(float v, RgbaColor colour) {
    const float coverage = std::fabs(v);
    if (coverage <= 0.01f) return std::nullopt;
    return std::uint32_t(clampf(round_half_away(float(colour.a) * coverage), 0.0f, 255.0f));
}

int clamp_to(float v, int lo, int hi) {
    return int(clampf(v, float(lo), float(hi)));
}

}  // namespace

std::optional<GlyphTurn> GlyphTurn::from_degrees(float degrees, PointF pivot) {
    if (!(std::fabs(degrees) > 0.01f)) return std::nullopt;
    const float r = degrees * kPiF / 180.0f;
    return GlyphTurn{std::cos(r), std::sin(r), pivot};
}

PointF GlyphTurn::forward(PointF p) const {
    const float dx = p.x - pivot.x;
    const float dy = p.y - pivot.y;
    return {pivot.x + (dx * cos_r - dy * sin_r), pivot.y + (dy * cos_r + dx * sin_r)};
}

PointF GlyphTurn::inverse(PointF p) const {
    const float dx = p.x - pivot.x;
    const float dy = p.y - pivot.y;
    return {pivot.x + (dx * cos_r + dy * sin_r), pivot.y + (dy * cos_r - dx * sin_r)};
}

PixelRect glyph_space_clip(const PixelTarget& target, const std::optional<GlyphTurn>& turn) {
    if (!turn) return {0, 0, target.width, target.height};
    const float w = float(target.width), h = float(target.height);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (PointF corner : {PointF{0, 0}, PointF{w, 0}, PointF{0, h}, PointF{w, h}}) {
        const PointF p = turn->inverse(corner);
        x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y);
        x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
    }
    // Coordinates beyond this cannot come from a raster of at most 32767 a side
    // turned about a finite pivot that still sees the raster.
    constexpr float kFar = 1 << 30;
    return {int(clampf(std::floor(x0) - 1, -kFar, kFar)), int(clampf(std::floor(y0) - 1, -kFar, kFar)),
            int(clampf(std::ceil(x1) + 2, -kFar, kFar)), int(clampf(std::ceil(y1) + 2, -kFar, kFar))};
}

void blend_coverage_into(const PixelTarget& target, const GlyphCoverage& glyph, RgbaColor colour,
                         const std::optional<GlyphTurn>& turn) {
    if (!target.data || glyph.width <= 0 || glyph.height <= 0 ||
        glyph.coverage.size() < std::size_t(glyph.width) * std::size_t(glyph.height))
        return;
    if (!turn) {
        const int x0 = std::max(glyph.left, 0), x1 = std::min(glyph.left + glyph.width, target.width);
        const int y0 = std::max(glyph.top, 0), y1 = std::min(glyph.top + glyph.height, target.height);
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* row = target.data + std::size_t(y) * target.stride;
            for (int x = x0; x < x1; ++x) {
                if (auto a = coverage_alpha(glyph.at(x - glyph.left, y - glyph.top), colour))
                    blend_pixel(row + std::size_t(x) * 4, *a, colour);
            }
        }
        return;
    }

    // Turned: walk the target pixels of the turned box and sample the coverage
    // at each one's inversely turned position, so that no target pixel inside
    // the glyph is missed.
    const float l = float(glyph.left), t = float(glyph.top);
    const float r = float(glyph.left + glyph.width - 1), b = float(glyph.top + glyph.height - 1);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (PointF corner : {PointF{l, t}, PointF{r, t}, PointF{l, b}, PointF{r, b}}) {
        const PointF p = turn->forward(corner);
        x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y);
        x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
    }
    const int tx0 = clamp_to(std::floor(x0) - 1, 0, target.width);
    const int tx1 = clamp_to(std::ceil(x1) + 2, 0, target.width);
    const int ty0 = clamp_to(std::floor(y0) - 1, 0, target.height);
    const int ty1 = clamp_to(std::ceil(y1) + 2, 0, target.height);
    for (int y = ty0; y < ty1; ++y) {
        std::uint8_t* row = target.data + std::size_t(y) * target.stride;
        for (int x = tx0; x < tx1; ++x) {
            const PointF s = turn->inverse({float(x), float(y)});
            const float si = round_half_away(s.x) - l;
            const float sj = round_half_away(s.y) - t;
            if (!(si >= 0.0f && sj >= 0.0f && si < float(glyph.width) && sj < float(glyph.height))) continue;
            if (auto a = coverage_alpha(glyph.at(int(si), int(sj)), colour))
                blend_pixel(row + std::size_t(x) * 4, *a, colour);
        }
    }
}

void blend_glyph_coverage(Pixmap& pixmap, const GlyphCoverage& glyph, RgbaColor colour,
                          float rotation_degrees, PointF pivot) {
    if (!pixmap.valid() || !std::isfinite(rotation_degrees) || !std::isfinite(pivot.x) ||
        !std::isfinite(pivot.y))
        return;
    const PixelTarget target{pixmap.data(), pixmap.stride(), int(pixmap.width()), int(pixmap.height())};
    blend_coverage_into(target, glyph, colour, GlyphTurn::from_degrees(rotation_degrees, pivot));
    pixmap.mark_dirty();
}

}  // namespace vantrelo
