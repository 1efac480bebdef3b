#include "photo/photo_cache.h"

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>

#include "photo/decoders.h"

namespace vantrelo::detail {
namespace {

// Enough for a few full-size photos and many previews.
constexpr std::size_t kBudgetBytes = std::size_t(192) << 20;
constexpr std::size_t kMaxEntries = 32;

struct Key {
    const void* identity = nullptr;
    std::uint32_t box_width = 0, box_height = 0;  // 0 unless the bytes are SVG
    bool processed = false;
    PhotoAdjustments adjustments;  // default unless processed

    bool operator==(const Key&) const = default;
};

struct Entry {
    Key key;
    // While the buffer lives its address names it alone; once it is gone the
    // address may be reused, so the entry is dropped.
    std::weak_ptr<const std::vector<std::uint8_t>> source;
    // Exactly one of these is used: decoded for the unprocessed level, else rgba.
    std::shared_ptr<const std::optional<DecodedImage>> decoded;
    std::shared_ptr<const RgbaImage> rgba;
    std::size_t bytes = 0;
};

class Cache {
  public:
    template <class T>
    std::shared_ptr<const T> find(const Key& key, std::shared_ptr<const T> Entry::*field) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->source.expired()) {
                held_ -= it->bytes;
                it = entries_.erase(it);
                continue;
            }
            if (it->key == key && (*it).*field) {
                entries_.splice(entries_.begin(), entries_, it);  // most recent first
                return entries_.front().*field;
            }
            ++it;
        }
        return nullptr;
    }

    void add(Entry entry) {
        if (entry.bytes > kBudgetBytes / 2) return;
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->key == entry.key && bool(it->decoded) == bool(entry.decoded)) {
                held_ -= it->bytes;
                entries_.erase(it);
                break;
            }
        }
        held_ += entry.bytes;
        entries_.push_front(std::move(entry));
        while (!entries_.empty() && (held_ > kBudgetBytes || entries_.size() > kMaxEntries)) {
            held_ -= entries_.back().bytes;
            entries_.pop_back();
        }
    }

    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        held_ = 0;
    }

    std::size_t held() {
        std::lock_guard lock(mutex_);
        return held_;
    }

  private:
    std::mutex mutex_;
    std::list<Entry> entries_;
    std::size_t held_ = 0;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

std::optional<RgbaImage> cached_element_photo(const SharedBytes& bytes, std::uint32_t box_width,
                                              std::uint32_t box_height, const PhotoAdjustments* adjustments) {
    if (bytes.empty()) return std::nullopt;
    const bool svg = looks_like_svg(bytes.bytes());
    Key key{bytes.identity(), svg ? box_width : 0, svg ? box_height : 0, false, {}};
    Key final_key = key;
    if (adjustments) final_key.processed = true, final_key.adjustments = *adjustments;

    if (auto hit = cache().find(final_key, &Entry::rgba)) return *hit;

    auto decoded = cache().find(key, &Entry::decoded);
    if (!decoded) {
        auto fresh = std::make_shared<const std::optional<DecodedImage>>(
            decode_image_bytes(bytes.bytes(), box_width, box_height));
        decoded = fresh;
        cache().add(Entry{key, bytes.shared(), fresh, nullptr, *fresh ? (*fresh)->pixels.size() : 0});
    }
    if (!*decoded || (*decoded)->empty()) return std::nullopt;

    auto result = std::make_shared<const RgbaImage>(
        adjustments ? process_element_photo(**decoded, *adjustments) : to_rgba_image(**decoded));
    cache().add(Entry{final_key, bytes.shared(), nullptr, result, result->pixels.size()});
    return *result;
}

void clear_photo_cache() {
    cache().clear();
}

std::size_t photo_cache_bytes() {
    return cache().held();
}

}  // namespace vantrelo::detail
