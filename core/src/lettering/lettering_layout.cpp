// The warped glyph path of a lettering element and its fit into the frame.
#include "lettering/lettering_layout.h"

#include <algorithm>
#include <cmath>

#include "text/unicode.h"
#include "vantrelo/numeric.h"

namespace vantrelo {
namespace {

// A setting with its unset value and clamp; NaN counts as unset.
float setting(const std::optional<double>& value, float unset, float lo, float hi) {
    // NaN has to be caught here because std::clamp would hand it back unchanged. Infinities pass
    // this test and are then clamped, so an infinite font size ends as 256.
    const float v = value && !std::isnan(*value) ? static_cast<float>(*value) : unset;
    return std::clamp(v, lo, hi);
}

}  // namespace

// Every field ends up finite and inside its range, and the layout code below relies on that
// instead of checking again. Opacity falls back to 0, not 1, when it counts as unset.
LetteringSettings lettering_settings(const ComicElement& element) {
    LetteringSettings s;
    s.size = setting(element.fontSize, 48.0f, 8.0f, 256.0f);
    s.depth = setting(element.letteringDepth, 5.0f, 0.0f, 32.0f);
    s.warp = setting(element.letteringWarp, 0.0f, -1.0f, 1.0f);
    s.shear = setting(element.letteringShear, 0.0f, -0.6f, 0.6f);
    s.tilt = setting(element.glyphTiltDegrees, 0.0f, -45.0f, 45.0f);
    s.opacity = setting(element.opacity, 0.0f, 0.0f, 1.0f);
    return s;
}

namespace lettering_detail {
namespace {

// Places one glyph's outline points: shear in font units, scale to points with
// y down, centre on the slot, drop the baseline below the arch line, turn, move.
struct GlyphPlacement {
    float u = 1;  // points per font unit
    float shear = 0;
    float shift_x = 0;  // -u x the box centre
    float shift_y = 0;  // 0.42 u ascent
    float cos_turn = 1, sin_turn = 0;
    float x = 0, y = 0;  // slot centre on the arch

    // Shear comes first, in font units where y points up, so a positive shear pushes the top of a
    // glyph to the right: with shear 0.14 a point at height 700 moves 98 units.
    PointF place(PointF p) const {
        float qx = u * (p.x + shear * p.y);
        float qy = -u * p.y;
        // Both shifts come before the turn, so the glyph rotates about its slot centre on the arch
        // and not about its own font origin.
        qx += shift_x;
        qy += shift_y;
        const float rx = qx * cos_turn - qy * sin_turn;
        const float ry = qx * sin_turn + qy * cos_turn;
        return {rx + x, ry + y};
    }
};

// Contours are recognised by a jump between one segment's end and the next one's start.
bool starts_new_contour(PointF previous_end, PointF start) {
    return std::fabs(start.x - previous_end.x) > 0.01f || std::fabs(start.y - previous_end.y) > 0.01f;
}

// Points are placed before they enter the path, while the search for contour breaks compares raw
// font units, so its tolerance doesn't depend on size or warp. An outline without segments adds
// nothing.
void append_outline(Path& path, const GlyphOutline& outline, const GlyphPlacement& at) {
    bool open = false;
    PointF previous_end{};
    for (const GlyphSegment& s : outline.segments) {
        if (!open || starts_new_contour(previous_end, s.from)) {
            if (open) path.close();
            const PointF p = at.place(s.from);
            path.move_to(p.x, p.y);
            open = true;
        }
        const PointF to = at.place(s.to);
        switch (s.kind) {
            case GlyphSegment::Kind::Line:
                path.line_to(to.x, to.y);
                break;
            case GlyphSegment::Kind::Quad: {
                const PointF c = at.place(s.control1);
                path.quad_to(c.x, c.y, to.x, to.y);
                break;
            }
            case GlyphSegment::Kind::Cubic: {
                const PointF c1 = at.place(s.control1), c2 = at.place(s.control2);
                path.cubic_to(c1.x, c1.y, c2.x, c2.y, to.x, to.y);
                break;
            }
        }
        // Kept unplaced, because the next segment's start is compared with it in font units.
        previous_end = s.to;
    }
    // No jump follows the last contour, so it is closed here.
    if (open) path.close();
}

}  // namespace

// The span from ascent to descent is scaled to `size`. With ascent 800, descent -200 and size 48,
// u is 0.048: an advance of 500 gives 24, while one of 200 would give 9.6 and is raised to the
// floor of 10.56.
std::vector<float> advance_widths(const GlyphSource& glyphs, float size, std::u32string_view line) {
    const float u = size / (glyphs.ascent() - glyphs.descent());
    const float floor = 0.22f * size;
    std::vector<float> widths;
    widths.reserve(line.size());
    // fmax: a face without usable metrics still advances by the floor.
    for (char32_t c : line) widths.push_back(std::fmax(glyphs.advance(c) * u, floor));
    return widths;
}

std::optional<Path> build_lettering_path(const GlyphSource& glyphs, const std::vector<std::u32string>& lines,
                                         const LetteringSettings& settings) {
    const float size = settings.size;
    const float line_height = 1.12f * size;
    const float u = size / (glyphs.ascent() - glyphs.descent());
    // Equal ascent and descent make u infinite. Writing the test as !(u > 0) turns away NaN along
    // with zero and negative scales.
    if (!std::isfinite(u) || !(u > 0.0f)) return std::nullopt;
    // The height by which the middle of a line rises above its ends. Size 58 with warp 0.32 gives
    // about 21.3 points; a negative warp makes the middle sag.
    const float arch = size * settings.warp * 1.15f;
    const std::size_t n = lines.size();
    // The tangent turn follows the arch of a single line only.
    const bool tangent = n == 1 && std::fabs(arch) > 0.1f;

    Path path;
    for (std::size_t k = 0; k < n; ++k) {
        const std::u32string& line = lines[k];
        const std::vector<float> advances = advance_widths(glyphs, size, line);
        float sum = 0;
        for (float a : advances) sum += a;
        // An empty line has no advances, so the minimum of 1 keeps the half width used below above
        // zero.
        const float w = std::fmax(sum, 1.0f);
        // Spreads the lines evenly around 0: three lines at size 50 sit at -56, 0 and 56.
        const float line_y = (float(k) - float(n - 1) / 2.0f) * line_height;

        float pen = -w / 2.0f;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const float advance = advances[i];
            const std::optional<GlyphOutline> outline = glyphs.outline(line[i]);
            // A space or a missing glyph draws nothing, but the pen still moves on below.
            if (outline && !outline->segments.empty()) {
                const float m = pen + advance / 2.0f;
                // Position along the line, from -1 at its left end to 1 at its right end.
                const float t = std::clamp(m / (w / 2.0f), -1.0f, 1.0f);
                // The slope of the arch curve (t * t - 1) * arch at this slot, where t = 2m / w.
                // With arch 20, w 200 and t = 1 the slope is 0.4, a turn of about 21.8 degrees.
                // Lines of a longer text are arched too, but their glyphs turn by the tilt alone.
                const float angle = tangent ? std::atan(4.0f * arch * t / w) * (180.0f / kPiF) : 0.0f;
                const float turn = (angle + settings.tilt) * (kPiF / 180.0f);
                GlyphPlacement at;
                at.u = u;
                at.shear = settings.shear;
                // Centres the ink box, not the advance, on the slot, so uneven side bearings don't
                // push a glyph off centre.
                at.shift_x = -u * ((outline->x_min + outline->x_max) / 2.0f);
                at.shift_y = 0.42f * u * glyphs.ascent();
                at.cos_turn = std::cos(turn);
                at.sin_turn = std::sin(turn);
                at.x = m;
                at.y = (t * t - 1.0f) * arch + line_y;
                append_outline(path, *outline, at);
            }
            pen += advance;
        }
    }
    if (path.empty()) return std::nullopt;
    return path;
}

LetteringFrame lettering_frame(const CanvasRect& frame) {
    LetteringFrame f;
    f.x = static_cast<float>(frame.origin.x);
    f.y = static_cast<float>(frame.origin.y);
    // fmax: a NaN size counts as the minimum too.
    f.width = std::fmax(static_cast<float>(frame.size.width), 4.0f);
    f.height = std::fmax(static_cast<float>(frame.size.height), 4.0f);
    return f;
}

std::optional<FittedLettering> fit_lettering_path(const Path& path, const LetteringFrame& frame,
                                                  float stroke_width, float depth) {
    const std::optional<Path::Bounds> b = path.bounds();
    if (!b) return std::nullopt;
    const float pw = b->right - b->left, ph = b->bottom - b->top;
    // The negated comparisons also refuse NaN, and they keep the divisions below away from a side
    // near zero.
    if (!(pw > 0.1f) || !(ph > 0.1f) || !std::isfinite(pw) || !std::isfinite(ph)) return std::nullopt;

    const float W = frame.width, H = frame.height;
    // fmin: a NaN stroke width leaves the frame-relative margin.
    const float margin = std::fmin(2.0f * stroke_width + depth + 6.0f, 0.35f * std::min(W, H));
    // The margin never takes more than 35% of the shorter side. A 280 x 120 frame with stroke 3.5
    // and depth 6 loses 19 points, leaving 261 x 101. The floor of 8 means that lettering in a
    // tiny frame can be larger than the frame itself.
    float k = std::min(std::max(W - margin, 8.0f) / pw, std::max(H - margin, 8.0f) / ph);
    k = std::min(k, 1.65f);
    // The depth copies fall to the lower right: leave them room.
    const float tx = frame.centre_x() + -0.25f * depth;
    const float ty = frame.centre_y() + -0.45f * depth;
    // The box centre goes to the origin before scaling; otherwise the scale would also move the
    // path away from its target.
    const Affine fit = Affine::translate(-(b->left + b->right) / 2.0f, -(b->top + b->bottom) / 2.0f)
                           .then(Affine::scale(k, k))
                           .then(Affine::translate(tx, ty));

    FittedLettering fitted{path.transformed(fit), {}, k};
    // Measured again because scaling and moving can overflow a float when the frame has extreme
    // coordinates.
    const std::optional<Path::Bounds> fb = fitted.path.bounds();
    if (!fb || !fitted.path.is_finite()) return std::nullopt;
    fitted.bounds = *fb;
    return fitted;
}

// The character limit applies before trimming, so trailing white space inside the limit uses up
// part of it. Leading white space stays.
std::vector<std::u32string> lettering_lines(std::string_view text) {
    const std::u32string chars = decode_utf8_prefix(text, kMaxLetteringChars);
    std::vector<std::u32string> lines;
    // Each line is only a view, so emplace_back copies it into a string that outlives the local
    // text.
    for (std::u32string_view line : split_source_lines(trim_white_space_end(chars))) lines.emplace_back(line);
    return lines;
}

// The element supplies only text, frame and stroke width here; size, warp, shear, tilt and depth
// come from `settings`. A failure in any step gives no lettering at all.
std::optional<FittedLettering> layout_lettering(const GlyphSource& glyphs, const ComicElement& element,
                                                const LetteringSettings& settings) {
    const std::vector<std::u32string> lines = lettering_lines(element.text);
    if (lines.empty()) return std::nullopt;
    const std::optional<Path> path = build_lettering_path(glyphs, lines, settings);
    if (!path) return std::nullopt;
    return fit_lettering_path(*path, lettering_frame(element.frame), static_cast<float>(element.strokeWidth),
                              settings.depth);
}

}  // namespace lettering_detail
}  // namespace vantrelo
