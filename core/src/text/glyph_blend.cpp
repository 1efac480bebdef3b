#include "text/glyph_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vantrelo/numeric.h"
#include "vantrelo/text.h"

namespace vantrelo {

namespace {

// One pixel of source-over: premultiplied 8-bit arithmetic with integer division.
// Written only when no colour channel ends above the alpha. Alpha 0 leaves the
// pixel as it was and alpha 255 gives the colour itself, so both skip the sums.
inline void blend_pixel(std::uint8_t* pixel, std::uint32_t a, RgbaColor colour, std::uint32_t opaque) {
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(pixel, &opaque, 4);
        return;
    }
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

int clamp_to(float v, int lo, int hi) {
    return int(clampf(v, float(lo), float(hi)));
}

struct Box {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

// Bounding box of the rectangle (l, t) - (r, b) turned forwards or back.
Box turned_box(const GlyphTurn& turn, bool inverse, float l, float t, float r, float b) {
    Box box;
    for (PointF corner : {PointF{l, t}, PointF{r, t}, PointF{l, b}, PointF{r, b}}) {
        const PointF p = inverse ? turn.inverse(corner) : turn.forward(corner);
        box.x0 = std::fmin(box.x0, p.x), box.y0 = std::fmin(box.y0, p.y);
        box.x1 = std::fmax(box.x1, p.x), box.y1 = std::fmax(box.y1, p.y);
    }
    return box;
}

}  // namespace

GlyphPaint::GlyphPaint(RgbaColor c)
    : colour(c), opaque(255u << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b) {
    for (int b = 0; b < 256; ++b) {
        // The same float steps as reading the coverage one pixel at a time.
        const float coverage = std::fabs(float(b) / 255.0f);
        alpha[std::size_t(b)] =
            coverage <= 0.01f ? std::int16_t(-1)
                              : std::int16_t(clampf(round_half_away(float(c.a) * coverage), 0.0f, 255.0f));
    }
}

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
    const auto [x0, y0, x1, y1] = turned_box(*turn, true, 0, 0, float(target.width), float(target.height));
    // Coordinates beyond this cannot come from a raster of at most 32767 a side
    // turned about a finite pivot that still sees the raster.
    constexpr float kFar = 1 << 30;
    return {int(clampf(std::floor(x0) - 1, -kFar, kFar)), int(clampf(std::floor(y0) - 1, -kFar, kFar)),
            int(clampf(std::ceil(x1) + 2, -kFar, kFar)), int(clampf(std::ceil(y1) + 2, -kFar, kFar))};
}

void blend_coverage_into(const PixelTarget& target, const GlyphCoverage& glyph, const GlyphPaint& paint,
                         const std::optional<GlyphTurn>& turn) {
    if (!target.data || glyph.width <= 0 || glyph.height <= 0 ||
        glyph.coverage.size() < std::size_t(glyph.width) * std::size_t(glyph.height))
        return;
    // The box's far edges must be representable as int.
    if (std::int64_t(glyph.left) + glyph.width > INT32_MAX ||
        std::int64_t(glyph.top) + glyph.height > INT32_MAX)
        return;
    if (!turn) {
        const int x0 = std::max(glyph.left, 0), x1 = std::min(glyph.left + glyph.width, target.width);
        const int y0 = std::max(glyph.top, 0), y1 = std::min(glyph.top + glyph.height, target.height);
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* row = target.data + std::size_t(y) * target.stride;
            const std::uint8_t* source =
                glyph.coverage.data() + std::size_t(y - glyph.top) * std::size_t(glyph.width);
            for (int x = x0; x < x1; ++x) {
                const int a = paint.alpha[source[x - glyph.left]];
                if (a >= 0)
                    blend_pixel(row + std::size_t(x) * 4, std::uint32_t(a), paint.colour, paint.opaque);
            }
        }
        return;
    }

    // Turned: walk the target pixels of the turned box and sample the coverage
    // at each one's inversely turned position, so that no target pixel inside
    // the glyph is missed.
    const float l = float(glyph.left), t = float(glyph.top);
    const float r = float(glyph.left + glyph.width - 1), b = float(glyph.top + glyph.height - 1);
    const auto [x0, y0, x1, y1] = turned_box(*turn, false, l, t, r, b);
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
            const int a =
                paint.alpha[glyph.coverage[std::size_t(sj) * std::size_t(glyph.width) + std::size_t(si)]];
            if (a >= 0) blend_pixel(row + std::size_t(x) * 4, std::uint32_t(a), paint.colour, paint.opaque);
        }
    }
}

void blend_glyph_coverage(Pixmap& pixmap, const GlyphCoverage& glyph, RgbaColor colour,
                          float rotation_degrees, PointF pivot) {
    if (!pixmap.valid() || !std::isfinite(rotation_degrees) || !std::isfinite(pivot.x) ||
        !std::isfinite(pivot.y))
        return;
    const PixelTarget target{pixmap.data(), pixmap.stride(), int(pixmap.width()), int(pixmap.height())};
    blend_coverage_into(target, glyph, GlyphPaint(colour), GlyphTurn::from_degrees(rotation_degrees, pivot));
    pixmap.mark_dirty();
}

}  // namespace vantrelo
