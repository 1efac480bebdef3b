// The pieces of an element that come from other units: photo pixels, text
// blocks and display lettering. Kept apart from the shape drawing so that the
// renderer's own steps can be exercised on their own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "render/photo_draw.h"
#include "vantrelo/model.h"
#include "vantrelo/path.h"
#include "vantrelo/raster.h"

namespace vantrelo {

class RenderFonts;

namespace render_detail {

class PagePhotos;

// What one page render shares between its elements: the budget of its
// patterns and the photos that several of its elements use.
struct PageScope {
    std::int64_t pattern_units_left = 0;
    PagePhotos* photos = nullptr;
};

// render_element within a page render.
void render_element_in_page(Pixmap& pixmap, const ComicElement& element, const Affine& base, float scale,
                            const RenderFonts& fonts, PageScope& page);

// The element's photo or SVG bytes decoded (SVG into box_width x box_height)
// and, when `process` is set, run through the photo pipeline with the
// element's settings; else only converted to RGBA. Null when they do not
// decode. Kept between calls while the bytes live (see drawable_photos.h).
std::shared_ptr<const PremultipliedPhoto> element_photo_pixels(const ComicElement& element,
                                                               std::uint32_t box_width,
                                                               std::uint32_t box_height, bool process,
                                                               PagePhotos* page);

// A frame after the renderer's clamps, in page points.
struct ElementBox {
    float x = 0, y = 0, w = 1, h = 1;
    float cx = 0, cy = 0;
    float op = 1;
};

// The text block of a balloon or caption inside the insets (fractions of the frame).
void draw_element_text(Pixmap& pixmap, const ComicElement& element, const RenderFonts& fonts, float scale,
                       const ElementBox& box, float inset_x, float inset_y, float default_size);

// Display lettering drawn by its own unit.
void draw_element_lettering(Pixmap& pixmap, const ComicElement& element, const RenderFonts& fonts,
                            const Affine& base);

}  // namespace render_detail
}  // namespace vantrelo
