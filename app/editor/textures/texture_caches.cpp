/*
 * Keeps the textures the editor draws and renders or requests them again when their content
 * changes. A frame begins with take_finished_renders(), which advances the frame number and
 * uploads what the background renders delivered; the lookups then return cached textures, and
 * trimming comes after them. Photos and thumbnails are requested and arrive in a later frame,
 * while page backgrounds and element previews are rendered during the lookup. Stamps, buffer
 * identity and the generation decide whether a picture still fits, and the request maps keep the
 * same work from being queued twice.
 */
#include "editor/textures/texture_caches.h"

#include <algorithm>
#include <chrono>

#include "editor/document/workspace.h"
#include "editor/textures/stamps.h"
#include "editor/textures/texture_upload.h"
#include "vantrelo/previews.h"

namespace vantrelo {

namespace {

constexpr std::chrono::milliseconds kUploadTimePerFrame{8};
// The renderer draws previews at no smaller scale.
constexpr float kSmallestPreviewScale = 0.4f;

// The result points into the element itself, so it is good only while that element stays in place.
const std::shared_ptr<const std::vector<std::uint8_t>>* buffer_of(const ComicElement& e) {
    return e.imageBytes && e.imageBytes->shared() ? &e.imageBytes->shared() : nullptr;
}

// Whether the entry was made from this very buffer (a freed buffer's address
// reused by a new one does not count: the weak pointer has expired).
bool same_buffer(const std::weak_ptr<const std::vector<std::uint8_t>>& held, const ComicElement& e) {
    const auto* buffer = buffer_of(e);
    if (!buffer) return false;
    // Two pointers share an owner when neither orders before the other. This compares the buffers'
    // identity, not their contents, so an equal copy in another buffer counts as a different
    // photo.
    return !held.expired() && !held.owner_before(*buffer) && !buffer->owner_before(held);
}

bool artwork_matches(const StampedTexture& entry, const ComicElement& e, std::uint64_t stamp) {
    if (entry.stamp != stamp) return false;
    // An empty weak pointer looks just like an expired one, so had_bytes tells a picture made
    // without a photo from one whose photo is gone.
    if (!buffer_of(e)) return !entry.had_bytes;
    return entry.had_bytes && same_buffer(entry.bytes, e);
}

std::size_t texture_bytes(const StampedTexture& entry) {
    // Four bytes a pixel: a 1200 x 1200 photo takes 5,760,000 bytes, so 46 of them fit the budget
    // and a 47th passes it.
    return entry.texture ? std::size_t(entry.texture->width()) * entry.texture->height() * 4 : 0;
}

void trim(std::unordered_map<Uuid, StampedTexture, UuidHash>& map, std::uint64_t frame) {
    std::size_t total = 0;
    for (const auto& [id, entry] : map) total += texture_bytes(entry);
    if (total <= kTextureBudgetBytes) return;
    std::vector<std::pair<std::uint64_t, Uuid>> order;
    for (const auto& [id, entry] : map) {
        // Entries drawn this frame are left out because their pointers may already have been
        // handed out. The total can therefore stay above the budget. Ids are copied to a list
        // first, so that erasing doesn't disturb a walk over the map.
        if (entry.last_used != frame) order.emplace_back(entry.last_used, id);
    }
    std::ranges::sort(order);
    for (const auto& [used, id] : order) {
        if (total <= kTextureBudgetBytes) break;
        auto it = map.find(id);
        total -= texture_bytes(it->second);
        map.erase(it);
    }
}

// The element must have a buffer, since it is dereferenced without a check; photo_texture() makes
// sure of that before calling.
void request_photo(TextureCaches& caches, EditorHost& host, const ComicElement& e, std::uint64_t stamp) {
    auto& asked = caches.photo_requests[e.id];
    // A new record holds an empty weak pointer, which never matches, so the first request always
    // goes through. After a failed render the record stays, and the same photo with the same
    // settings is not tried again every frame.
    if (asked.stamp == stamp && same_buffer(asked.bytes, e)) return;
    asked = {stamp, *buffer_of(e)};
    RenderJob job;
    job.kind = RenderJob::Kind::Photo;
    job.id = e.id;
    job.stamp = stamp;
    job.generation = caches.generation;
    job.bytes = *buffer_of(e);
    job.adjustments = photo_adjustments_from_element(e);
    job.priority = 0;
    caches.renders.request(host, std::move(job));
}

// The photo texture the element shows this frame: its own when ready; while
// its settings are being processed again, the previous picture of the same photo.
const HostTexture* photo_texture(TextureCaches& caches, EditorHost& host, const ComicElement& e) {
    if (!buffer_of(e) || e.imageBytes->empty()) return nullptr;
    const std::uint64_t stamp = photo_stamp(e);
    auto it = caches.photo_textures.find(e.id);
    const bool same_photo = it != caches.photo_textures.end() && same_buffer(it->second.bytes, e);
    if (!same_photo || it->second.stamp != stamp) request_photo(caches, host, e, stamp);
    // A picture from another buffer is never shown, not even while the new one is being made.
    if (!same_photo) return nullptr;
    it->second.last_used = caches.frame;
    return it->second.texture.get();
}

}  // namespace

void apply_texture_invalidation(TextureCaches& caches, TextureInvalidation& invalidated) {
    if (invalidated.drop_document_textures) {
        caches.photo_textures.clear();
        caches.artwork_textures.clear();
        caches.background_textures.clear();
        caches.thumbnail_textures.clear();
        caches.thumbnail_requests.clear();
        caches.photo_requests.clear();
        // Jobs already queued or running can't be recalled from here; their results carry the old
        // number and are skipped on arrival.
        caches.generation += 1;
    }
    // The generation stays the same here, so a late result for such an element can still be
    // stored. photo_texture() then checks its buffer and stamp before relying on it.
    for (const Uuid& id : invalidated.element_photos) {
        caches.photo_textures.erase(id);
        caches.artwork_textures.erase(id);
        caches.photo_requests.erase(id);
    }
    invalidated = {};
}

std::size_t take_finished_renders(TextureCaches& caches, EditorHost& host) {
    // Must come before the frame's lookups: they mark entries with this number, and trimming
    // spares those that carry it.
    caches.frame += 1;
    for (RenderResult& result : caches.renders.take_results()) caches.arrived.push_back(std::move(result));
    const auto start = std::chrono::steady_clock::now();
    std::size_t taken = 0;
    for (; taken < caches.arrived.size(); ++taken) {
        // The first result is taken whatever it costs, so the list always shrinks. If one upload
        // takes 20 ms, the loop stops after it and the rest wait for the next frame.
        if (taken > 0 && std::chrono::steady_clock::now() - start > kUploadTimePerFrame) break;
        RenderResult& result = caches.arrived[taken];
        // A skipped result still counts as taken, so it leaves the list with the others below.
        if (result.generation != caches.generation) continue;
        if (result.kind == RenderJob::Kind::Thumbnail) {
            auto asked = caches.thumbnail_requests.find(result.id);
            // The page may have changed again since this job was queued. An older picture is still
            // stored, as something to show meanwhile, but the record of the newer request must
            // stay or the same version would be queued twice.
            const bool latest = asked != caches.thumbnail_requests.end() && asked->second == result.stamp;
            std::optional<TextureHandle> texture;
            if (result.image) texture = upload_picture(host, std::move(*result.image));
            if (texture) {
                caches.thumbnail_textures[result.id] =
                    StampedTexture{result.stamp, std::move(*texture), {}, false, caches.frame, false};
            } else if (latest) {
                // A failed render shows no picture rather than a stale one.
                caches.thumbnail_textures.erase(result.id);
            }
            // The request stays recorded after a failure, so the page is not tried again until it changes.
            if (latest && texture) caches.thumbnail_requests.erase(asked);
        } else {
            if (!result.image) continue;  // the cache stays as it was
            auto texture = upload_picture(host, std::move(*result.image));
            if (!texture) continue;
            StampedTexture entry{result.stamp, std::move(*texture), result.bytes, true, caches.frame, false};
            // Stored even if the settings have moved on, since photo_texture() may show an older
            // picture of the same photo until the next one arrives.
            caches.photo_textures[result.id] = std::move(entry);
            auto asked = caches.photo_requests.find(result.id);
            // The record goes only when both stamp and buffer are those of this result; otherwise
            // it stands for a newer request still on its way.
            if (asked != caches.photo_requests.end() && asked->second.stamp == result.stamp) {
                const auto held = result.bytes.lock();
                if (held && !asked->second.bytes.owner_before(held) &&
                    !held.owner_before(asked->second.bytes))
                    caches.photo_requests.erase(asked);
            }
        }
    }
    caches.arrived.erase(caches.arrived.begin(), caches.arrived.begin() + std::ptrdiff_t(taken));
    return taken;
}

bool texture_work_pending(const TextureCaches& caches) {
    return !caches.arrived.empty() || caches.renders.busy();
}

const HostTexture* page_background_texture(TextureCaches& caches, EditorHost& host, const ComicPage& page) {
    const std::uint64_t stamp = fnv1a64(background_key_text(page));
    auto it = caches.background_textures.find(page.id);
    if (it == caches.background_textures.end() || it->second.stamp != stamp) {
        caches.backgrounds_rendered += 1;
        std::optional<RgbaImage> image = render_page_background(page, 96);
        // Nothing is stored on failure, so the next call renders again, and an outdated background
        // is not returned in its place.
        if (!image) return nullptr;
        auto texture = upload_picture(host, std::move(*image));
        if (!texture) return nullptr;
        it = caches.background_textures
                 .insert_or_assign(page.id,
                                   StampedTexture{stamp, std::move(*texture), {}, false, caches.frame, false})
                 .first;
    }
    it->second.last_used = caches.frame;
    return it->second.texture.get();
}

const HostTexture* vector_artwork_texture(TextureCaches& caches, EditorHost& host, const ComicElement& e,
                                          const RenderFonts& fonts, bool draft) {
    const std::uint64_t stamp = artwork_stamp(e);
    auto it = caches.artwork_textures.find(e.id);
    // A draft request accepts a full picture, but a full request refuses a draft. The first lookup
    // after a drag therefore renders once more at full scale even if the stamp is unchanged.
    const bool usable = it != caches.artwork_textures.end() && artwork_matches(it->second, e, stamp) &&
                        (draft || !it->second.draft);
    if (!usable) {
        const float full = preview_scale(e.frame.size);
        // Past what the renderer draws at its smallest scale the element goes without a preview.
        if (full < kSmallestPreviewScale) return nullptr;
        // A full scale of 1.5 gives a draft at 0.75, while 0.6 would give 0.3 and is raised to
        // 0.4.
        const float zoom = draft ? std::max(full * 0.5f, kSmallestPreviewScale) : full;
        caches.previews_rendered += 1;
        std::optional<RgbaImage> image = render_element_preview(e, fonts, zoom, kPreviewMargin);
        if (!image) return nullptr;
        auto texture = upload_picture(host, std::move(*image));
        if (!texture) return nullptr;
        StampedTexture entry{stamp, std::move(*texture), {}, buffer_of(e) != nullptr, caches.frame, draft};
        if (const auto* buffer = buffer_of(e)) entry.bytes = *buffer;
        it = caches.artwork_textures.insert_or_assign(e.id, std::move(entry)).first;
    }
    it->second.last_used = caches.frame;
    return it->second.texture.get();
}

FrameTextures prepare_page_textures(TextureCaches& caches, EditorHost& host, const ComicPage& page,
                                    const RenderFonts& fonts, const std::optional<Uuid>& reshaping) {
    // The pointers collected here are borrowed from the cache entries, so they must not be used
    // once an entry is replaced or erased. A panel can appear in both maps, with a photo and a
    // preview.
    FrameTextures out;
    for (const ComicElement& e : page.elements) {
        const bool photo_kind =
            e.kind == ElementKind::Panel || e.kind == ElementKind::Image || e.kind == ElementKind::Sticker;
        if (photo_kind && e.imageBytes) {
            if (const HostTexture* t = photo_texture(caches, host, e)) out.photos[e.id] = t;
        }
        if (element_needs_preview(e)) {
            // An empty optional equals no id, so without a drag every preview is a full one.
            const bool draft = reshaping == e.id;
            if (const HostTexture* t = vector_artwork_texture(caches, host, e, fonts, draft))
                out.artwork[e.id] = t;
        }
    }
    return out;
}

std::vector<const HostTexture*> page_thumbnails(
    TextureCaches& caches, EditorHost& host, const std::vector<ComicPage>& pages,
    const std::unordered_map<Uuid, std::uint64_t, UuidHash>& versions, std::size_t current) {
    std::vector<const HostTexture*> out(pages.size(), nullptr);
    auto visit = [&](std::size_t i) {
        const ComicPage& page = pages[i];
        auto v = versions.find(page.id);
        // A page without a recorded version counts as version 0, so it is still rendered once.
        const std::uint64_t version = v == versions.end() ? 0 : v->second;
        auto cached = caches.thumbnail_textures.find(page.id);
        // An outdated thumbnail is returned too, until its successor has been uploaded.
        if (cached != caches.thumbnail_textures.end()) out[i] = cached->second.texture.get();
        if (cached != caches.thumbnail_textures.end() && cached->second.stamp == version) return;
        auto asked = caches.thumbnail_requests.find(page.id);
        // This version is already on its way or has failed; either way it isn't queued again.
        if (asked != caches.thumbnail_requests.end() && asked->second == version) return;
        caches.thumbnail_requests[page.id] = version;
        RenderJob job;
        job.kind = RenderJob::Kind::Thumbnail;
        job.id = page.id;
        job.stamp = version;
        job.generation = caches.generation;
        job.page = page;
        // Photos use 0, so both thumbnail priorities come after them.
        job.priority = i == current ? 1 : 2;
        caches.renders.request(host, std::move(job));
    };
    // Visiting the current page first also matters when jobs run at once, as they then finish in
    // the order of the requests. An index past the end is skipped, and the loop below covers every
    // page.
    if (current < pages.size()) visit(current);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i != current) visit(i);
    }
    return out;
}

// Call this after the frame's lookups: an entry not yet looked up in this frame counts as old and
// may be dropped. Each map is measured against the budget on its own, so the three together can
// hold three times as much; thumbnails and asset textures aren't trimmed.
void trim_texture_caches(TextureCaches& caches) {
    trim(caches.photo_textures, caches.frame);
    trim(caches.artwork_textures, caches.frame);
    trim(caches.background_textures, caches.frame);
}

void forget_page_textures(TextureCaches& caches, const Uuid& page_id) {
    caches.thumbnail_textures.erase(page_id);
    caches.background_textures.erase(page_id);
    // Without the record, a page that returns with the same id and version can be requested again.
    caches.thumbnail_requests.erase(page_id);
}

}  // namespace vantrelo
