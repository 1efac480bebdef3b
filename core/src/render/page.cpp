// One page into a raster: its size at a DPI, the background with gradient and
// texture, the bridges of chained balloons and every element bottom to top.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/drawable_photos.h"
#include "render/element_parts.h"
#include "render/flecks.h"
#include "render/paint.h"
#include "render/patterns.h"
#include "vantrelo/artwork.h"
#include "vantrelo/numeric.h"
#include "vantrelo/render.h"

namespace vantrelo {

namespace {

// Texture marks never exceed this many per pass, whatever scale a caller asks for.
constexpr std::int64_t kMaxHalftoneDots = 1 << 20;
constexpr std::uint32_t kMaxFlecks = 9000;

// Index range [first, last] of the grid positions start + step * i (i >= 0) that
// are at most `limit` and within `reach` of [lo, hi]; empty when first > last.
struct IndexRange {
    // The defaults describe an empty range, which grid_range returns as it is whenever no mark
    // qualifies.
    std::int64_t first = 0;
    std::int64_t last = -1;
};

// Solves for the index instead of walking the grid, so a huge page costs only its visible marks.
// With start 6, step 18, limit 792, a window of 0 to 100 and reach 7.5, last is floor(101.5 / 18)
// = 5 and first is 0, which gives positions 6 to 96.
IndexRange grid_range(float start, float step, float limit, float lo, float hi, float reach) {
    IndexRange r;
    if (!std::isfinite(start) || !(limit >= start)) return r;  // NaN limit: no marks
    const double top = std::fmin(double(limit), double(hi) + reach);
    const double bottom = double(lo) - reach;
    const double last = std::floor((top - start) / step);
    const double first = std::fmax(0.0, std::ceil((bottom - start) / step));
    // Written as a negation so that a NaN on either side also ends in the empty range.
    if (!(last >= first)) return r;
    // Capped before the conversion, because turning a double outside the range of int64 into an
    // integer is undefined.
    r.first = std::int64_t(std::fmin(first, 1e15));
    r.last = std::int64_t(std::fmin(last, 1e15));
    return r;
}

void paint_halftone(Pixmap& pixmap, float width, float height, RgbaColor background, float scale) {
    const float luma =
        0.299f * float(background.r) + 0.587f * float(background.g) + 0.114f * float(background.b);
    // Dots contrast with the plain background colour: black on a light page, white on a dark one.
    const RgbaColor dot = luma > 155.0f ? RgbaColor{0, 0, 0, 255} : RgbaColor{255, 255, 255, 255};
    const std::uint8_t alpha = luma > 155.0f ? 28 : 34;
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    // Visible window in page units, grown by the largest dot radius.
    const float vis_w = float(pixmap.width()) / scale, vis_h = float(pixmap.height()) / scale;
    // 6.5 is the largest radius used below, 4.5 * 1 + 2. The added 1 / scale is one pixel in page
    // units, for the soft edge.
    const float reach = 6.5f + 1.0f / scale;
    const IndexRange rows = grid_range(6.0f, 18.0f, height, 0.0f, vis_h, reach);
    // The painter marks the raster as changed only in its destructor, so it lives for the whole
    // loop and nothing else may draw into the pixmap until this function returns.
    render_detail::DiscPainter discs(pixmap);
    std::int64_t drawn = 0;
    for (std::int64_t row = rows.first; row <= rows.last && drawn < kMaxHalftoneDots; ++row) {
        const float y = 6.0f + 18.0f * float(row);
        if (y > height) break;
        // Odd rows are shifted by 9, half the column step, which staggers the dots.
        const float x0 = row % 2 == 0 ? 6.0f : 15.0f;
        const IndexRange cols = grid_range(x0, 18.0f, width, 0.0f, vis_w, reach);
        for (std::int64_t col = cols.first; col <= cols.last && drawn < kMaxHalftoneDots; ++col, ++drawn) {
            const float x = x0 + 18.0f * float(col);
            if (x > width) break;
            // Dots grow from the middle of the page outwards. At the centre the sum is 0 and is
            // raised to 0.25, a radius of 3.125. Halfway along a side it is 0.7, a radius of 5.15,
            // and at a corner 1.4 is cut to 1, a radius of 6.5.
            const float k =
                clampf(1.4f * std::fabs(x / width - 0.5f) + 1.4f * std::fabs(y / height - 0.5f), 0.25f, 1.0f);
            discs.fill(x * scale, y * scale, (4.5f * k + 2.0f) * scale, dot, alpha);
        }
    }
}

void paint_radial_swirl(const paint::Context& ctx, float width, float height, float scale) {
    const Affine t = Affine::scale(scale, scale);
    const float mx = width / 2.0f, my = height / 2.0f;
    // The full diagonal measured from the centre is twice the distance to a corner, so the
    // straight outer edges of the wedges stay off the page.
    const float reach = std::hypot(width, height);
    // The circle is cut into 24 sectors of 15 degrees and every other one is filled: i = 1 covers
    // 0 to 15 degrees, i = 3 covers 30 to 45.
    for (int i = 1; i <= 23; i += 2) {
        const float a0 = float(i - 1) / 24.0f * kTwoPiF;
        const float a1 = float(i) / 24.0f * kTwoPiF;
        Path p;
        p.move_to(mx, my);
        p.line_to(mx + reach * std::cos(a0), my + reach * std::sin(a0));
        p.line_to(mx + reach * std::cos(a1), my + reach * std::sin(a1));
        p.close();
        paint::fill_path(ctx, p, RgbaColor{255, 255, 255, 255}, 24, t);
    }
}

// Newsprint and grunge: two passes of flecks from one generator seeded with 983.
void paint_flecks(Pixmap& pixmap, float width, float height, float scale, bool grunge) {
    // One fleck for each 68 square page units, whatever the scale: a page of 612 x 792 gets 7128
    // in each pass.
    const std::uint32_t n = std::min(sat_u32(width * height / 68.0f), kMaxFlecks);
    // The seed is fixed, so the same page size gives the same flecks in every render. The state
    // runs on into the second pass, which therefore gets other positions than the first.
    std::uint32_t state = 983;
    auto draw = [&state] {
        // The multiplication wraps modulo 2^32 by design. The low 16 bits become a fraction from 0
        // up to but not including 1.
        state = state * 1664525u + 1013904223u;
        return float(state % 65536u) / 65536.0f;
    };
    const RgbaColor inks[2] = {{0, 0, 0, 255}, {255, 255, 255, 255}};
    const std::uint8_t alphas[2] = {38, 24};
    struct Fleck {
        float x, y, r;
    };
    std::vector<Fleck> flecks;
    flecks.reserve(n);
    render_detail::DiscPainter discs(pixmap);
    for (int pass = 0; pass < 2; ++pass) {
        flecks.clear();
        for (std::uint32_t i = 0; i < n; ++i) {
            // The order of the draws is part of the look: radius, then x, then y. All three are
            // taken even for a fleck that is dropped below, so the ones after it keep their
            // places.
            const float u1 = draw(), u2 = draw(), u3 = draw();
            // Radii run from 0.6 to 3.0 page units for grunge and from 0.6 to 1.6 for newsprint.
            const float radius = grunge ? u1 * 2.4f + 0.6f : u1 + 0.6f;
            const Fleck s{u2 * width * scale, u3 * height * scale, radius * scale};
            // A NaN in y would also break the ordering that the sort below relies on.
            if (std::isfinite(s.y)) flecks.push_back(s);  // the others draw nothing
        }
        // Flecks of one pass share colour and alpha, and source-over of one
        // colour gives the same result in any order; drawn top to bottom, they
        // walk through the raster's memory once instead of at random.
        std::stable_sort(flecks.begin(), flecks.end(),
                         [](const Fleck& a, const Fleck& b) { return a.y < b.y; });
        for (const Fleck& s : flecks) discs.fill(s.x, s.y, s.r, inks[pass], alphas[pass]);
    }
}

}  // namespace

// Pixels along one side, at least 24: 612 points at 150 DPI give 1275, while 10 points at 72 DPI
// are raised from 10 to 24.
std::uint32_t page_raster_side(double side_points, float scale) {
    const std::uint32_t px = sat_u32(round_half_away(scale * float(side_points)));
    return std::max<std::uint32_t>(px, 24);
}

void paint_page_background(Pixmap& pixmap, const ComicPage& page, float scale) {
    paint::Context ctx(pixmap);
    if (!ctx.ok()) return;
    const float width = float(page.width), height = float(page.height);
    const RgbaColor c = parse_hex_color(page.backgroundHex);
    cairo_t* cr = ctx.cr();
    cairo_save(cr);
    paint::set_colour(cr, c, 255);
    // Paints the whole raster without a path, so pixels beyond the scaled page, as on a side
    // raised to the minimum, get the background too.
    cairo_paint(cr);
    cairo_restore(cr);

    if (page.backgroundGradientEndHex && std::isfinite(scale) && scale > 0.0f) {
        const RgbaColor e = parse_hex_color(*page.backgroundGradientEndHex);
        if (const auto rect = rounded_rect_path(0.0f, 0.0f, width, height, 0.0f)) {
            // The axis runs from the top left corner to a quarter of the width along the bottom
            // edge, so the colour changes mainly downwards with a slight slant.
            paint::fill_linear_gradient(ctx, *rect, {0.0f, 0.0f}, {0.25f * width, height}, c, 255, e, 255,
                                        Affine::scale(scale, scale));
        }
    }

    // With a scale that is zero, negative or not finite the page keeps its flat colour.
    if (!page.texture || !std::isfinite(scale) || !(scale > 0.0f)) return;
    switch (*page.texture) {
        case PageTexture::None:
            break;
        case PageTexture::Halftone:
            paint_halftone(pixmap, width, height, c, scale);
            break;
        case PageTexture::RadialSwirl:
            paint_radial_swirl(ctx, width, height, scale);
            break;
        case PageTexture::Newsprint:
            paint_flecks(pixmap, width, height, scale, false);
            break;
        case PageTexture::Grunge:
            paint_flecks(pixmap, width, height, scale, true);
            break;
    }
}

// The bridge is one quadratic curve stroked twice, first wide in the outline colour and then
// narrower in the fill colour on top.
void draw_balloon_bridge(Pixmap& pixmap, const BalloonBridge& bridge, float scale) {
    paint::Context ctx(pixmap);
    if (!ctx.ok()) return;
    Path p;
    p.move_to(float(bridge.start.x), float(bridge.start.y));
    p.quad_to(float(bridge.control.x), float(bridge.control.y), float(bridge.end.x), float(bridge.end.y));
    const std::uint8_t alpha = sat_u8(clampf(float(bridge.opacity), 0.0f, 1.0f) * 255.0f);
    const Affine t = Affine::scale(scale, scale);
    paint::StrokeOptions pen;
    pen.cap = CAIRO_LINE_CAP_ROUND;
    pen.join = CAIRO_LINE_JOIN_MITER;
    pen.miter_limit = 4.0f;
    if (bridge.stroke_width > 0.0) {
        pen.width = float(2.0 * bridge.stroke_width + bridge.thickness);
        paint::stroke_path(ctx, p, parse_hex_color(bridge.stroke_hex), alpha, t, pen);
    }
    pen.width = float(bridge.thickness);
    paint::stroke_path(ctx, p, parse_hex_color(bridge.fill_hex), alpha, t, pen);
}

std::expected<Pixmap, std::string> render_page_pixmap(const ComicPage& page, std::uint32_t dpi,
                                                      const RenderFonts& fonts) {
    // Page units are points, 72 to the inch. A DPI of 0 gives scale 0 and so a raster of 24 x 24
    // pixels.
    const float scale = float(dpi) / 72.0f;
    auto pixmap = Pixmap::create(page_raster_side(page.width, scale), page_raster_side(page.height, scale));
    if (!pixmap) return std::unexpected(pixmap.error());
    paint_page_background(*pixmap, page, scale);
    const BalloonBridgeMap bridges = balloon_bridges(page);
    const Affine base = Affine::scale(scale, scale);
    render_detail::PagePhotos photos(page.elements);
    // One scope serves the whole loop, so the elements draw on a common pattern budget instead of
    // getting one each.
    render_detail::PageScope scope{render_detail::kPagePatternUnits, &photos};
    for (const ComicElement& element : page.elements) {
        // Bridges filed under an element's id are drawn just before it, which puts them beneath
        // that element but above the ones already painted.
        if (const auto it = bridges.find(element.id); it != bridges.end()) {
            for (const BalloonBridge& bridge : it->second) draw_balloon_bridge(*pixmap, bridge, scale);
        }
        render_detail::render_element_in_page(*pixmap, element, base, scale, fonts, scope);
        // Called after the drawing, since the element's rendering can still reach the photos
        // through the scope.
        photos.element_done(element);
    }
    return pixmap;
}

}  // namespace vantrelo
