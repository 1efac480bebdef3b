#include "render/element_parts.h"

namespace vantrelo::render_detail {

std::optional<RgbaImage> element_photo_pixels(const ComicElement&, std::uint32_t, std::uint32_t, bool) {
    return std::nullopt;
}

void draw_element_text(Pixmap&, const ComicElement&, const RenderFonts&, float, const ElementBox&, float,
                       float, float) {}

void draw_element_lettering(Pixmap&, const ComicElement&, const RenderFonts&, const Affine&) {}

}  // namespace vantrelo::render_detail
