/*
 * Turns an element's image bytes into premultiplied pixels for drawing and reuses earlier results
 * from two places. A lookup asks the page's slot first, then a process-wide list under a mutex,
 * and decodes only when both miss. Page slots come from counting uses in the constructor and are
 * given up through element_done, which has to be called once per element after it is drawn. List
 * entries go when their bytes die or when the size or count limit is passed.
 */
#include "render/drawable_photos.h"

#include <list>
#include <mutex>

#include "photo/decoders.h"
#include "photo/photo_cache.h"
#include "vantrelo/photo.h"

namespace vantrelo::render_detail {

namespace {

// Lookups walk the list; old settings of a slider drag would otherwise pile up.
constexpr std::size_t kMaxEntries = 64;

// Everything but the image is the key. The weak pointer lets the source bytes die while the entry
// is still listed.
struct Entry {
    // The bytes are known by their buffer; the weak pointer tells a live
    // buffer from a new one that took a freed buffer's address.
    const void* identity = nullptr;
    std::weak_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint32_t box_width = 0, box_height = 0;
    bool process = false;
    PhotoAdjustments adjustments;
    std::shared_ptr<const PremultipliedPhoto> image;  // null: the bytes do not decode
};

// Has to give the same number when an entry is added and when it is removed, or the running total
// in Cache drifts. A million 4-byte pixels count as 4,000,064.
std::size_t size_of(const Entry& e) {
    // Failed decodes are kept too, counted as a small entry.
    return e.image ? e.image->pixels.size() * 4 + 64 : 64;
}

struct Cache {
    std::mutex mutex;
    std::list<Entry> entries;  // most recently used first
    std::size_t bytes = 0;

    // The caller holds the mutex. Dead entries go first, so live ones are not pushed out to make
    // room for results nobody can look up again.
    void drop_dead_and_trim(std::size_t limit) {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->bytes.expired()) {
                bytes -= size_of(*it);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        while ((bytes > limit || entries.size() > kMaxEntries) && !entries.empty()) {
            bytes -= size_of(entries.back());
            entries.pop_back();
        }
    }
};

Cache& cache() {
    static Cache c;
    return c;
}

std::shared_ptr<const PremultipliedPhoto> decode_and_process(const ComicElement& element,
                                                             std::uint32_t box_width,
                                                             std::uint32_t box_height, bool process,
                                                             PagePhotos::Held* held) {
    // The decoded photo is kept apart, so a new setting does not decode again.
    std::shared_ptr<const DecodedImage> decoded;
    // A failed decode leaves held->decoded null and so never matches here; has_drawable is what
    // remembers a failure for the page.
    if (held && held->decoded && held->box_width == box_width && held->box_height == box_height) {
        decoded = held->decoded;
    } else {
        decoded = detail::cached_decoded_image(*element.imageBytes, box_width, box_height);
        if (held) {
            held->decoded = decoded;
            held->box_width = box_width;
            held->box_height = box_height;
        }
    }
    if (!decoded) return nullptr;
    const RgbaImage rgba = process ? process_element_photo(*decoded, photo_adjustments_from_element(element))
                                   : to_rgba_image(*decoded);
    // An empty result is treated like bytes that do not decode.
    if (rgba.width == 0 || rgba.height == 0) return nullptr;
    return std::make_shared<const PremultipliedPhoto>(premultiply_photo(rgba));
}

void keep_drawable(PagePhotos::Held* held, std::uint32_t box_width, std::uint32_t box_height, bool process,
                   const PhotoAdjustments& adjustments, std::shared_ptr<const PremultipliedPhoto> image) {
    if (!held) return;
    // One box size describes both the decoded and the drawable image. After a hit in the list only
    // the drawable is new, so a decode for another box has to go before the size is overwritten,
    // or it would later pass for a match.
    if (held->box_width != box_width || held->box_height != box_height) held->decoded.reset();
    held->has_drawable = true;
    held->box_width = box_width;
    held->box_height = box_height;
    held->process = process;
    held->adjustments = adjustments;
    held->drawable = std::move(image);
}

}  // namespace

// Bytes used by three elements get a slot with uses_left 3; bytes used once get none, and slot()
// returns null for them.
PagePhotos::PagePhotos(const std::vector<ComicElement>& elements) {
    std::unordered_map<const void*, std::size_t> uses;
    for (const ComicElement& e : elements)
        if (e.imageBytes && !e.imageBytes->empty()) ++uses[e.imageBytes->identity()];
    for (const auto& [identity, count] : uses)
        if (count > 1) held_[identity].uses_left = count;
}

void PagePhotos::element_done(const ComicElement& element) {
    if (!element.imageBytes) return;
    const auto it = held_.find(element.imageBytes->identity());
    // With no slot the count is not touched. The last use erases the slot and drops its hold on
    // the pixels, so a Held pointer must not be used after this.
    if (it != held_.end() && --it->second.uses_left == 0) held_.erase(it);
}

PagePhotos::Held* PagePhotos::slot(const void* identity) {
    const auto it = held_.find(identity);
    return it == held_.end() ? nullptr : &it->second;
}

std::shared_ptr<const PremultipliedPhoto> drawable_element_photo(const ComicElement& element,
                                                                 std::uint32_t box_width,
                                                                 std::uint32_t box_height, bool process,
                                                                 PagePhotos* page) {
    if (!element.imageBytes || element.imageBytes->empty()) return nullptr;
    const auto& shared = element.imageBytes->shared();
    // Only SVG depends on the box: raster photos share one entry for every size.
    if (!detail::looks_like_svg(element.imageBytes->bytes())) box_width = box_height = 0;
    // Unprocessed photos get default adjustments, so elements that differ only in photo settings
    // share one entry.
    const PhotoAdjustments adjustments =
        process ? photo_adjustments_from_element(element) : PhotoAdjustments{};
    // The slot is read and changed without the lock, so one PagePhotos belongs to one thread at a
    // time.
    PagePhotos::Held* held = page ? page->slot(element.imageBytes->identity()) : nullptr;
    // has_drawable tells a known failure, returned as null, from a slot that has no result yet.
    if (held && held->has_drawable && held->box_width == box_width && held->box_height == box_height &&
        held->process == process && held->adjustments == adjustments)
        return held->drawable;
    // Another setting: the result held for the last one goes before a new one is made.
    if (held) {
        held->has_drawable = false;
        held->drawable.reset();
    }

    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
            // The expired test matters when a new buffer sits at a dead one's address: the
            // pointers match but the pixels are of other bytes.
            if (it->identity == shared.get() && !it->bytes.expired() && it->box_width == box_width &&
                it->box_height == box_height && it->process == process && it->adjustments == adjustments) {
                // Splicing relinks the node without copying it, so `it` stays valid for the two
                // lines below.
                c.entries.splice(c.entries.begin(), c.entries, it);
                keep_drawable(held, box_width, box_height, process, adjustments, it->image);
                return it->image;
            }
        }
    }
    // Decoded outside the lock, so other threads keep drawing meanwhile.
    Entry e{shared.get(),
            shared,
            box_width,
            box_height,
            process,
            adjustments,
            decode_and_process(element, box_width, box_height, process, held)};
    // Copied out before the entry is moved into the list.
    std::shared_ptr<const PremultipliedPhoto> image = e.image;
    keep_drawable(held, box_width, box_height, process, adjustments, image);
    const std::size_t size = size_of(e);
    std::lock_guard lock(c.mutex);
    // The list may have changed while the lock was released, so it is searched again; otherwise
    // the same photo could be listed and counted twice.
    for (const Entry& other : c.entries) {
        // Another thread finished the same photo first: share its pixels.
        if (other.identity == e.identity && !other.bytes.expired() && other.box_width == box_width &&
            other.box_height == box_height && other.process == process && other.adjustments == adjustments)
            return other.image;
    }
    // A result above the whole limit is returned but not listed: as the newest entry it would push
    // out all the others before going itself.
    if (size <= kDrawablePhotoBytes) {
        c.bytes += size;
        c.entries.push_front(std::move(e));
        c.drop_dead_and_trim(kDrawablePhotoBytes);
    }
    return image;
}

DrawablePhotosUse drawable_photos_use() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Trimmed first, so the figures leave out entries whose bytes are already gone.
    c.drop_dead_and_trim(kDrawablePhotoBytes);
    return {c.entries.size(), c.bytes};
}

void clear_drawable_photos() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Images still held by a page slot or a caller live on through their own shared pointers.
    c.entries.clear();
    c.bytes = 0;
}

}  // namespace vantrelo::render_detail
