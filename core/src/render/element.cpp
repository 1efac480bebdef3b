// render_element: dispatch by kind, and the shapes, shadows, photos, patterns,
// strokes and tails of panels, images, stickers, balloons and captions.
#include <cmath>
#include <vector>

#include "render/element_parts.h"
#include "render/paint.h"
#include "render/patterns.h"
#include "vantrelo/artwork.h"
#include "vantrelo/numeric.h"
#include "vantrelo/render.h"

namespace vantrelo {

namespace {

using render_detail::ElementBox;

struct Insets {
    float x, y;
};

// The switch has no default, so a compiler can warn about a shape that is not handled. The return
// after it serves values outside the enum and equals the insets render_balloon uses without
// artwork.
Insets text_insets(BalloonShape shape) {
    switch (shape) {
        case BalloonShape::Oval:
        case BalloonShape::Rough:
        case BalloonShape::Thought:
            return {0.15f, 0.17f};
        case BalloonShape::Rounded:
            return {0.10f, 0.12f};
        case BalloonShape::Burst:
        case BalloonShape::Impact:
            return {0.21f, 0.21f};
        case BalloonShape::Box:
            return {0.045f, 0.08f};
        case BalloonShape::Slant:
            return {0.08f, 0.08f};
        case BalloonShape::Cut:
            return {0.14f, 0.10f};
        case BalloonShape::Headline:
            return {0.02f, 0.04f};
    }
    return {0.15f, 0.17f};
}

ElementBox element_box(const ComicElement& element) {
    ElementBox b;
    b.x = float(element.frame.origin.x);
    b.y = float(element.frame.origin.y);
    // A zero, negative or NaN side becomes 1, as fmax drops a NaN. The centre follows from the
    // corrected size: x 10 with width 0 gives w 1 and cx 10.5.
    b.w = std::fmax(float(element.frame.size.width), 1.0f);
    b.h = std::fmax(float(element.frame.size.height), 1.0f);
    b.cx = b.x + b.w / 2.0f;
    b.cy = b.y + b.h / 2.0f;
    b.op = clampf(float(element.opacity), 0.0f, 1.0f);
    return b;
}

Affine element_transform(const Affine& base, const ElementBox& box, float rotation) {
    // Written as a negated test so that a NaN rotation also ends here and leaves the base
    // transform unchanged.
    if (!(std::fabs(rotation) > 0.01f)) return base;
    // The turn happens in page points about the box centre and comes before the base transform;
    // the other order would turn about a point in raster pixels.
    return Affine::rotate_about(rotation, box.cx, box.cy).then(base);
}

// Shadows are offset in the element's own frame, so they turn with it.
Affine shadow_transform(const Affine& transform, float dx, float dy) {
    // For an element turned by 180 degrees an offset of (5, 7) therefore shows as (-5, -7).
    return Affine::translate(dx, dy).then(transform);
}

void fill_solid(Pixmap& pixmap, const Path& path, RgbaColor colour, std::uint8_t alpha, const Affine& t) {
    paint::Context ctx(pixmap);
    paint::fill_path(ctx, path, colour, alpha, t);
}

bool outline_visible(const Pixmap& pixmap, const Path& path, const Affine& t) {
    return paint::mark_visible(path, t, 2.0f, int(pixmap.width()), int(pixmap.height()));
}

// Whether anything of a shape can reach the raster: its outline grown by
// `stroke_reach` (page points, how far a stroke spreads beyond the outline)
// and by the shadow's offset. Everything else an element draws on its shape
// (photo, pattern) is clipped to the outline.
bool shape_reaches_raster(const Pixmap& pixmap, const std::vector<const Path*>& shapes, float stroke_reach,
                          float shadow_offset, const Affine& t) {
    // A NaN, infinite or negative reach counts as 0, so it can't spoil the sum. The offsets passed
    // by callers are the shadow's length rounded up: (5, 7) is 8.60 long, given as 8.7, and (3, 5)
    // is 5.83, given as 5.9.
    const float reach = std::isfinite(stroke_reach) ? std::fmax(stroke_reach, 0.0f) : 0.0f;
    // Page points become pixels through the largest stretch of the transform, plus 2 pixels of
    // margin. A stroke reach of 2 with offset 8.7 at stretch 2 gives 10.7 * 2 + 2 = 23.4. The
    // offset is counted even for an element without a shadow, which can only make the test more
    // generous.
    const float grow = (reach + shadow_offset) * paint::max_stretch(t) + 2.0f;
    for (const Path* p : shapes)
        if (paint::mark_visible(*p, t, grow, int(pixmap.width()), int(pixmap.height()))) return true;
    // An empty list of shapes also ends here, so a balloon without outlines draws no shape.
    return false;
}

// At scale 2 a side of 100.3 asks for 201 pixels; a side of 20 gives 40 and is raised to a minimum
// of 64.
std::uint32_t svg_box_side(float scale, float side, float minimum) {
    return sat_u32(std::fmax(round_half_away(scale * side), minimum));
}

// Panels, images and stickers.
void render_framed(Pixmap& pixmap, const ComicElement& element, const ElementBox& box, const Affine& t,
                   float scale, render_detail::PageScope& page) {
    std::optional<Path> path;
    if (element.freeformPoints) {
        std::vector<CanvasPoint> points;
        points.reserve(element.freeformPoints->size());
        for (const CanvasPoint& p : *element.freeformPoints) {
            // Freeform points are fractions of the box: 0.25 in a box at x 10 with width 200 lands
            // at 60.
            points.push_back({double(box.x + box.w * float(p.x)), double(box.y + box.h * float(p.y))});
        }
        if (auto polygon = polygon_path(points)) path = to_path(*polygon);
    } else {
        path = rounded_rect_path(box.x, box.y, box.w, box.h, float(element.cornerRadius));
    }
    // Points that make no polygon leave the path empty, and then nothing of the element is drawn.
    if (!path) return;
    // Round joins spread a stroke by half its width; the shadow moves by (5, 7).
    if (!shape_reaches_raster(pixmap, {&*path}, float(element.strokeWidth) / 2.0f, 8.7f, t)) return;
    const RgbaColor fill = parse_hex_color(element.fillHex);
    const RgbaColor stroke = parse_hex_color(element.strokeHex);

    // The layers go from back to front: shadow, fill, photo, pattern, stroke. Changing the order
    // would let a later layer hide an earlier one, such as the photo covering the inner half of
    // the stroke.
    if (element.artwork && element.artwork->shadow)
        fill_solid(pixmap, *path, {0, 0, 0, 255}, paint::scaled_alpha(105.0f, box.op),
                   shadow_transform(t, 5, 7));
    if (fill.a != 0) fill_element_shape(pixmap, *path, element, box.op, t);

    if (element.imageBytes) {
        // When no mask is made, the photo is drawn with a null mask and the outline test is
        // skipped, since the outline no longer limits what is drawn.
        const std::optional<ClipMask> mask = make_clip_mask(*path, t);
        // A photo is clipped to the outline; one that cannot show is not decoded.
        if (!mask || outline_visible(pixmap, *path, t)) {
            const auto photo =
                render_detail::element_photo_pixels(element, svg_box_side(scale, box.w, 64.0f),
                                                    svg_box_side(scale, box.h, 64.0f), true, page.photos);
            if (photo) {
                // The photo does not go through `t`: box, offsets and centre are multiplied by
                // `scale`, and the rotation is passed separately. Photo and outline line up only
                // when the base transform is that same plain scaling. The image scale is a ratio
                // and stays as it is.
                const bool fit = element.imageContentMode == ImageContentMode::Fit;
                render_detail::draw_premultiplied_fitted(
                    pixmap, *photo, scale * box.x, scale * box.y, scale * box.w, scale * box.h, fit,
                    float(element.imageScale.value_or(1.0)),
                    float(element.imageOffsetX.value_or(0.0)) * scale,
                    float(element.imageOffsetY.value_or(0.0)) * scale, float(element.rotationDegrees),
                    box.cx * scale, box.cy * scale, mask ? &*mask : nullptr);
            }
        }
    }

    // The pattern uses the stroke colour, and page.pattern_units_left is shared by the elements
    // drawn with the same PageScope.
    if (element.fillPattern && *element.fillPattern != FillPattern::None)
        render_detail::draw_fill_pattern(pixmap, *path, *element.fillPattern, stroke, box, t,
                                         page.pattern_units_left);

    // Either an invisible colour or a width that is zero, negative or NaN leaves the outline out.
    if (stroke.a != 0 && element.strokeWidth > 0.0) {
        stroke_path_styled(pixmap, *path, stroke, box.op, float(element.strokeWidth),
                           element.strokeStyle.value_or(StrokeStyle::Clean), t);
    }
}

void render_balloon(Pixmap& pixmap, const ComicElement& element, const ElementBox& box, const Affine& t,
                    float scale, const RenderFonts& fonts, render_detail::PageScope& page) {
    const Insets insets = element.artwork ? text_insets(element.artwork->shape) : Insets{0.15f, 0.17f};
    if (element.imageBytes) {
        // A balloon from the asset library is its own artwork: drawn fitted, no mask.
        Path frame;
        // This rectangle only serves the visibility test, which saves decoding artwork that lies
        // off the raster; it is never painted.
        frame.add_rect(box.x, box.y, box.w, box.h);
        if (outline_visible(pixmap, frame, t)) {
            // Processing is off, so the element's photo adjustments do not touch library artwork.
            const auto art =
                render_detail::element_photo_pixels(element, svg_box_side(scale, box.w, 128.0f),
                                                    svg_box_side(scale, box.h, 128.0f), false, page.photos);
            if (art) {
                render_detail::draw_premultiplied_fitted(
                    pixmap, *art, scale * box.x, scale * box.y, scale * box.w, scale * box.h, true, 1.0f,
                    0.0f, 0.0f, float(element.rotationDegrees), box.cx * scale, box.cy * scale, nullptr);
            }
        }
        // Reached also when the artwork does not decode or was skipped, so the text does not
        // depend on it.
        render_detail::draw_element_text(pixmap, element, fonts, scale, box, insets.x, insets.y, 14.0f);
        return;
    }

    const ElementOutlinePaths outlines = element_outline_paths(element);
    std::vector<Path> shapes;  // tails first, the body last
    shapes.reserve(outlines.tails.size() + 1);
    for (const PolygonPath& tail : outlines.tails)
        if (auto p = to_path(tail)) shapes.push_back(std::move(*p));
    if (outlines.outline)
        if (auto p = to_path(*outlines.outline)) shapes.push_back(std::move(*p));

    // Pointers are taken only once `shapes` is complete, as growing the vector could move the
    // paths. They are not used again after the clear below.
    std::vector<const Path*> shape_ptrs;
    for (const Path& p : shapes) shape_ptrs.push_back(&p);
    // The doubled stroke spreads by the stroke width; the shadow moves by (3, 5).
    if (!shape_reaches_raster(pixmap, shape_ptrs, float(element.strokeWidth), 5.9f, t)) shapes.clear();

    // Clearing `shapes` turns the loops below into no-ops, while the text is still drawn.
    const RgbaColor stroke = parse_hex_color(element.strokeHex);
    if (element.artwork && element.artwork->shadow) {
        // The shadows of all shapes come before any stroke or fill; drawn shape by shape, the
        // body's shadow would darken the tails.
        const Affine st = shadow_transform(t, 3, 5);
        for (const Path& p : shapes)
            fill_solid(pixmap, p, {0, 0, 0, 255}, paint::scaled_alpha(75.0f, box.op), st);
    }
    if (stroke.a != 0 && element.strokeWidth > 0.0) {
        // The stroke is centred on the outline and the fill then covers its inner half: a width of
        // 3 is drawn as 6, and 3 stay visible outside an opaque fill.
        const float width = float(element.strokeWidth) * 2.0f;
        const StrokeStyle style = element.strokeStyle.value_or(StrokeStyle::Clean);
        for (const Path& p : shapes) stroke_path_styled(pixmap, p, stroke, box.op, width, style, t);
    }
    // Filling starts only after every shape is stroked, so the fills cover the stroke lines where
    // a tail runs into the body, and the two read as one outline.
    for (const Path& p : shapes) fill_element_shape(pixmap, p, element, box.op, t);
    render_detail::draw_element_text(pixmap, element, fonts, scale, box, insets.x, insets.y, 14.0f);
}

void render_caption(Pixmap& pixmap, const ComicElement& element, const ElementBox& box, const Affine& t,
                    float scale, const RenderFonts& fonts) {
    const BalloonShape shape = element.artwork ? element.artwork->shape : BalloonShape::Box;
    const Insets insets = text_insets(shape);
    std::optional<Path> path;
    // A rounded caption with a radius of 0.5 or less takes its path from element_outline_paths
    // instead, like every other shape. Only the outline is used there; tails are ignored.
    if (shape == BalloonShape::Rounded && element.cornerRadius > 0.5) {
        path = rounded_rect_path(box.x, box.y, box.w, box.h, float(element.cornerRadius));
    } else if (const auto outline = element_outline_paths(element).outline) {
        path = to_path(*outline);
    }
    // Without a path, or with one that can't reach the raster, only the text is drawn.
    if (path && shape_reaches_raster(pixmap, {&*path}, float(element.strokeWidth) / 2.0f, 8.7f, t)) {
        const RgbaColor stroke = parse_hex_color(element.strokeHex);
        if (element.artwork && element.artwork->shadow)
            fill_solid(pixmap, *path, {0, 0, 0, 255}, paint::scaled_alpha(105.0f, box.op),
                       shadow_transform(t, 5, 7));
        fill_element_shape(pixmap, *path, element, box.op, t);
        // A caption is a single shape with no seams to hide, so its stroke goes over the fill at
        // its plain width and spreads by half of it, as the reach above assumes.
        if (stroke.a != 0 && element.strokeWidth > 0.0) {
            stroke_path_styled(pixmap, *path, stroke, box.op, float(element.strokeWidth),
                               element.strokeStyle.value_or(StrokeStyle::Clean), t);
        }
    }
    render_detail::draw_element_text(pixmap, element, fonts, scale, box, insets.x, insets.y, 16.0f);
}

}  // namespace

void render_element(Pixmap& pixmap, const ComicElement& element, const Affine& base, float scale,
                    const RenderFonts& fonts) {
    // Each call starts with a full pattern allowance and no page photos, so elements drawn one by
    // one this way share neither; only the process-wide photo caches still help.
    render_detail::PageScope alone{render_detail::kPagePatternUnits, nullptr};
    render_detail::render_element_in_page(pixmap, element, base, scale, fonts, alone);
}

void render_detail::render_element_in_page(Pixmap& pixmap, const ComicElement& element, const Affine& base,
                                           float scale, const RenderFonts& fonts, PageScope& page) {
    // Checked here once, before any of the kinds draws.
    if (!pixmap.valid()) return;
    const ElementBox box = element_box(element);
    const Affine t = element_transform(base, box, float(element.rotationDegrees));
    switch (element.kind) {
        case ElementKind::Panel:
        case ElementKind::Image:
        case ElementKind::Sticker:
            render_framed(pixmap, element, box, t, scale, page);
            break;
        case ElementKind::Balloon:
            render_balloon(pixmap, element, box, t, scale, fonts, page);
            break;
        case ElementKind::Caption:
            render_caption(pixmap, element, box, t, scale, fonts);
            break;
        case ElementKind::Lettering:
            // Lettering gets `base`, not `t`, so the rotation worked out above is not applied to
            // it here.
            render_detail::draw_element_lettering(pixmap, element, fonts, base);
            break;
    }
}

}  // namespace vantrelo
