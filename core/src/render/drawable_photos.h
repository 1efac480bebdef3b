// Processed photos kept between renders. The page list renders a page's
// thumbnail again after every edit, and an export draws the same photo bytes
// page after page; decoding and processing a large photo costs far more than
// drawing it, so the results are kept while their bytes live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "render/photo_draw.h"
#include "vantrelo/model.h"

namespace vantrelo::render_detail {

// Bytes of pixels the cache holds at most; the least recently used go first.
inline constexpr std::size_t kDrawablePhotoBytes = std::size_t(192) << 20;

// The element's bytes decoded (SVG into the box) and, with `process`, run
// through the photo pipeline with its settings, premultiplied for drawing;
// null when they do not decode.
// Safe to call from several threads.
std::shared_ptr<const PremultipliedPhoto> drawable_element_photo(const ComicElement& element,
                                                                 std::uint32_t box_width,
                                                                 std::uint32_t box_height, bool process);

// Entries and bytes held now (for tests).
struct DrawablePhotosUse {
    std::size_t entries = 0;
    std::size_t bytes = 0;
};
DrawablePhotosUse drawable_photos_use();
void clear_drawable_photos();

}  // namespace vantrelo::render_detail
