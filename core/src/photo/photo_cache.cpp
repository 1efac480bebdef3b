#include "photo/photo_cache.h"

#include <atomic>
#include <list>
#include <mutex>

#include "photo/decoders.h"

namespace vantrelo::detail {
namespace {

constexpr std::size_t kMaxEntries = 64;

struct Entry {
    const void* identity = nullptr;
    // While the buffer lives its address names it alone; once it is gone the
    // address may be reused, so the entry is dropped.
    std::weak_ptr<const std::vector<std::uint8_t>> source;
    std::uint32_t box_width = 0, box_height = 0;  // 0 unless the bytes are SVG
    std::shared_ptr<const DecodedImage> image;    // null: the bytes do not decode
    std::size_t bytes = 0;

    bool matches(const void* id, std::uint32_t bw, std::uint32_t bh) const {
        return identity == id && box_width == bw && box_height == bh && !source.expired();
    }
};

class Cache {
  public:
    // True with the entry's image when there is one (the image may be null).
    bool find(const void* id, std::uint32_t bw, std::uint32_t bh, std::shared_ptr<const DecodedImage>* out) {
        std::lock_guard lock(mutex_);
        drop_dead();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->matches(id, bw, bh)) {
                entries_.splice(entries_.begin(), entries_, it);  // most recent first
                *out = it->image;
                return true;
            }
        }
        return false;
    }

    // Adds the entry unless another thread was first; returns the image kept.
    std::shared_ptr<const DecodedImage> add(Entry entry) {
        std::lock_guard lock(mutex_);
        for (const Entry& other : entries_) {
            if (other.matches(entry.identity, entry.box_width, entry.box_height)) return other.image;
        }
        if (entry.bytes > kDecodedPhotoBytes / 2) return entry.image;
        held_ += entry.bytes;
        entries_.push_front(std::move(entry));
        while (!entries_.empty() && (held_ > kDecodedPhotoBytes || entries_.size() > kMaxEntries)) {
            held_ -= entries_.back().bytes;
            entries_.pop_back();
        }
        return entries_.front().image;
    }

    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        held_ = 0;
    }

    std::size_t held() {
        std::lock_guard lock(mutex_);
        drop_dead();
        return held_;
    }

  private:
    void drop_dead() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->source.expired()) {
                held_ -= it->bytes;
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex_;
    std::list<Entry> entries_;
    std::size_t held_ = 0;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

std::atomic<std::uint64_t> decodes{0};

}  // namespace

std::shared_ptr<const DecodedImage> cached_decoded_image(const SharedBytes& bytes, std::uint32_t box_width,
                                                         std::uint32_t box_height) {
    if (bytes.empty()) return nullptr;
    // Only SVG depends on the box: a raster photo has one entry for every size.
    if (!looks_like_svg(bytes.bytes())) box_width = box_height = 0;
    std::shared_ptr<const DecodedImage> image;
    if (cache().find(bytes.identity(), box_width, box_height, &image)) return image;
    // Decoded outside the lock, so other threads keep going meanwhile.
    decodes.fetch_add(1, std::memory_order_relaxed);
    std::optional<DecodedImage> decoded = decode_image_bytes(bytes.bytes(), box_width, box_height);
    if (decoded && !decoded->empty()) image = std::make_shared<const DecodedImage>(std::move(*decoded));
    const std::size_t size = image ? image->pixels.size() : 0;
    return cache().add(
        Entry{bytes.identity(), bytes.shared(), box_width, box_height, std::move(image), size});
}

std::optional<RgbaImage> cached_element_photo(const SharedBytes& bytes, std::uint32_t box_width,
                                              std::uint32_t box_height, const PhotoAdjustments* adjustments) {
    const std::shared_ptr<const DecodedImage> decoded = cached_decoded_image(bytes, box_width, box_height);
    if (!decoded) return std::nullopt;
    return adjustments ? process_element_photo(*decoded, *adjustments) : to_rgba_image(*decoded);
}

std::uint64_t decoded_image_count() {
    return decodes.load(std::memory_order_relaxed);
}

void clear_photo_cache() {
    cache().clear();
}

std::size_t photo_cache_bytes() {
    return cache().held();
}

}  // namespace vantrelo::detail
