// The renderer's calls into the text, lettering and photo units.
#include "render/element_parts.h"

#include "render/drawable_photos.h"

#include "vantrelo/fonts.h"
#include "vantrelo/lettering.h"
#include "vantrelo/numeric.h"
#include "vantrelo/photo.h"
#include "vantrelo/text.h"

namespace vantrelo::render_detail {

std::shared_ptr<const PremultipliedPhoto> element_photo_pixels(const ComicElement& element,
                                                               std::uint32_t box_width,
                                                               std::uint32_t box_height, bool process,
                                                               PagePhotos* page) {
    return drawable_element_photo(element, box_width, box_height, process, page);
}

void draw_element_text(Pixmap& pixmap, const ComicElement& element, const RenderFonts& fonts, float scale,
                       const ElementBox& box, float inset_x, float inset_y, float default_size) {
    if (element.text.empty()) return;
    const FontFace& face = pick_render_font(fonts, element.fontName, element.text);
    // A font size set on the element wins over default_size. Both are in page points, and the
    // factor turns them into pixels: 12 points at 144 DPI, where scale is 2, give 24.
    const float size = (element.fontSize ? float(*element.fontSize) : default_size) * scale;
    RgbaColor colour;
    if (element.artwork) {
        colour = parse_hex_color(element.artwork->textHex);
        colour.a = sat_u8(float(colour.a) * box.op);
    } else {
        const RgbaColor fill = parse_hex_color(element.fillHex);
        // Perceived brightness of the fill from 0 to 255. White gives 255 and so dark text, while
        // a mid grey of 128 stays under the limit and gets white text.
        const float luma = 0.299f * float(fill.r) + 0.587f * float(fill.g) + 0.114f * float(fill.b);
        colour = luma > 155.0f ? parse_hex_color("#1F2328") : RgbaColor{255, 255, 255, 255};
        colour.a = sat_u8(255.0f * box.op);
    }
    if (colour.a == 0) return;
    // The insets count from both sides, so a frame 200 wide with inset_x 0.1 starts its text 20 in
    // and leaves 160 for it. The floors of 20 and 16 page units keep the block's size positive
    // even when insets of 0.5 or more use up the whole frame.
    const float left = (box.x + inset_x * box.w) * scale;
    const float top = (box.y + inset_y * box.h) * scale;
    const float width = scale * std::fmax(box.w * (1.0f - 2.0f * inset_x), 20.0f);
    const float height = scale * std::fmax(box.h * (1.0f - 2.0f * inset_y), 16.0f);
    // The block's position is unrotated. The angle goes along with the frame's centre, which has
    // to be in pixels like the other lengths.
    layout_text_block(pixmap, face, element.text, size, left, top, width, height, colour, true,
                      float(element.rotationDegrees), box.cx * scale, box.cy * scale);
}

void draw_element_lettering(Pixmap& pixmap, const ComicElement& element, const RenderFonts& fonts,
                            const Affine& base) {
    render_lettering(pixmap, element, pick_render_font(fonts, element.fontName, element.text), base);
}

}  // namespace vantrelo::render_detail
