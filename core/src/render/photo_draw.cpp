// Placing a processed photo into an element's box: fit or fill, pan and zoom,
// rotation about the element's centre, clipped to the element's outline.
#include <cmath>
#include <cstring>
#include <vector>

#include "render/paint.h"
#include "render/photo_draw.h"
#include "vantrelo/numeric.h"
#include "vantrelo/render.h"

namespace vantrelo {

namespace render_detail {

// A pixel buffer too short for its stated size gives a photo of 0 x 0, which
// draw_premultiplied_fitted skips.
PremultipliedPhoto premultiply_photo(const RgbaImage& image) {
    PremultipliedPhoto out;
    if (image.pixels.size() < std::size_t(image.width) * image.height * 4) return out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(std::size_t(image.width) * image.height);
    const std::uint8_t* src = image.pixels.data();
    for (std::size_t i = 0; i < out.pixels.size(); ++i, src += 4) {
        const std::uint32_t a = src[3];
        // A channel of 200 at alpha 128 becomes 25600 / 255 = 100. No channel can exceed its
        // alpha, as cairo's premultiplied format requires.
        const std::uint32_t r = src[0] * a / 255, g = src[1] * a / 255, b = src[2] * a / 255;
        out.pixels[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return out;
}

}  // namespace render_detail

// Refuses an empty path, values that are not finite and a transform without an inverse, so these
// never become a mask.
std::optional<ClipMask> make_clip_mask(const Path& path, const Affine& transform) {
    if (path.empty() || !path.is_finite() || !transform.is_finite() || !transform.inverted())
        return std::nullopt;
    return ClipMask{path, transform};
}

// Converts the whole image on each call. The size tests come first to spare that work, and their
// negated form also rejects NaN.
void draw_photo_fitted(Pixmap& pixmap, const RgbaImage& image, float x, float y, float w, float h, bool fit,
                       float scale, float offset_x, float offset_y, float rotation, float pivot_x,
                       float pivot_y, const ClipMask* mask) {
    if (!(w > 0.0f) || !(h > 0.0f) || image.width == 0 || image.height == 0) return;
    render_detail::draw_premultiplied_fitted(pixmap, render_detail::premultiply_photo(image), x, y, w, h, fit,
                                             scale, offset_x, offset_y, rotation, pivot_x, pivot_y, mask);
}

void render_detail::draw_premultiplied_fitted(Pixmap& pixmap, const PremultipliedPhoto& photo, float x,
                                              float y, float w, float h, bool fit, float scale,
                                              float offset_x, float offset_y, float rotation, float pivot_x,
                                              float pivot_y, const ClipMask* mask) {
    if (!(w > 0.0f) || !(h > 0.0f) || photo.width == 0 || photo.height == 0) return;
    // cairo gets a bare pointer and would read past the end of a shorter vector.
    if (photo.pixels.size() < std::size_t(photo.width) * photo.height) return;
    if (photo.width > kMaxRasterSide || photo.height > kMaxRasterSide) return;
    const float iw = float(photo.width), ih = float(photo.height);
    // A 400 x 200 photo in a 100 x 100 box gets k = 0.25 when fitted, leaving 25 free above and
    // below, and k = 0.5 when filling, overhanging 50 on the left and right. Only the mask cuts
    // that overhang.
    float k = fit ? std::fmin(w / iw, h / ih) : std::fmax(w / iw, h / ih);
    k = k * std::fmax(scale, 0.1f);
    const float left = x + (w - iw * k) / 2.0f + offset_x;
    const float top = y + (h - ih * k) / 2.0f + offset_y;
    // The order matters: photo pixels are scaled, then moved to the box, and turned last because
    // the pivot is in the box's coordinates, not the photo's.
    Affine placement = Affine::scale(k, k).then(Affine::translate(left, top));
    if (std::fabs(rotation) > 0.01f)
        placement = placement.then(Affine::rotate_about(rotation, pivot_x, pivot_y));

    paint::Context ctx(pixmap);
    if (!ctx.ok()) return;
    Path outline;
    outline.add_rect(0, 0, iw, ih);
    if (!paint::mark_visible(outline, placement, 2.0f, ctx.width(), ctx.height())) return;

    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, int(photo.width));
    // The vector holds its rows without padding, so any other stride would make cairo read rows
    // from the wrong places.
    if (stride != int(photo.width) * 4) return;
    // cairo only reads the pixels of a source surface.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(photo.pixels.data()));
    // The surface borrows the photo's memory instead of copying it, so it must be destroyed before
    // photo.pixels changes or goes away.
    cairo_surface_t* src = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, int(photo.width),
                                                               int(photo.height), stride);
    if (cairo_surface_status(src) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = ctx.cr();
        cairo_save(cr);
        // The clip is set before the placement because the mask brings its own transform; the
        // photo's pan and zoom must not move it.
        if (mask) paint::clip_to_path(cr, mask->path, mask->transform);
        if (paint::set_transform(cr, placement)) {
            cairo_set_source_surface(cr, src, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            // Padding keeps the image's outer pixels opaque; the rectangle gives the edge.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_new_path(cr);
            cairo_rectangle(cr, 0, 0, iw, ih);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // Reached on failure too: cairo returns an error surface, not null, and destroying that is
    // allowed.
    cairo_surface_destroy(src);
}

}  // namespace vantrelo
