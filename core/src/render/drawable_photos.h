// Processed photos kept between renders. The page list renders a page's
// thumbnail again after every edit, and an export draws the same photo bytes
// page after page; decoding and processing a large photo costs far more than
// drawing it, so the results are kept while their bytes live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/photo_draw.h"
#include "vantrelo/model.h"
#include "vantrelo/photo.h"

namespace vantrelo::render_detail {

// Bytes of pixels the cache holds at most; the least recently used go first.
inline constexpr std::size_t kDrawablePhotoBytes = std::size_t(192) << 20;

// Photos shared by several elements of one page render, held from their
// first element to their last whatever the caches' size: a photo larger than
// the caches would otherwise be decoded once per element. Only bytes that
// more than one element of the page uses are held, each with its decoded
// pixels and the latest drawable result.
class PagePhotos {
  public:
    explicit PagePhotos(const std::vector<ComicElement>& elements);

    // After `element` is drawn: once the last element using its bytes is
    // done, what was held for them is let go.
    void element_done(const ComicElement& element);

    struct Held {
        std::size_t uses_left = 0;
        std::uint32_t box_width = 0, box_height = 0;
        std::shared_ptr<const DecodedImage> decoded;
        bool has_drawable = false;
        bool process = false;
        PhotoAdjustments adjustments;
        std::shared_ptr<const PremultipliedPhoto> drawable;
    };
    // The slot of these bytes, or null when no later element shares them.
    Held* slot(const void* identity);

  private:
    std::unordered_map<const void*, Held> held_;
};

// The element's bytes decoded (SVG into the box) and, with `process`, run
// through the photo pipeline with its settings, premultiplied for drawing;
// null when they do not decode.
// Safe to call from several threads.
std::shared_ptr<const PremultipliedPhoto> drawable_element_photo(const ComicElement& element,
                                                                 std::uint32_t box_width,
                                                                 std::uint32_t box_height, bool process,
                                                                 PagePhotos* page = nullptr);

// Entries and bytes held now (for tests).
struct DrawablePhotosUse {
    std::size_t entries = 0;
    std::size_t bytes = 0;
};
DrawablePhotosUse drawable_photos_use();
void clear_drawable_photos();

}  // namespace vantrelo::render_detail
