// Rendered textures, keyed by the id of what they show, each with the stamp
// of the content it was made from. Photo and artwork entries are also tied to
// the photo byte buffer they were made from (held weakly), so a photo replaced
// by another of the same length never shows the old picture.
//
// Memory: thumbnails are at most 128 pixels a side, one per page; photo
// textures at most 1200 x 1200, previews at most 16 MP, backgrounds one page
// at 96 DPI. Photo, artwork and background entries not drawn in the current
// frame are dropped, least recently drawn first, once their kind passes
// kTextureBudgetBytes; what one frame draws is always kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/host.h"
#include "editor/textures/background_renders.h"
#include "vantrelo/model.h"

namespace vantrelo {

class RenderFonts;

// A rendered texture with the stamp of what it shows.
struct StampedTexture {
    std::uint64_t stamp = 0;
    TextureHandle texture;
    // Photo and artwork: the byte buffer the picture was made from, if any.
    std::weak_ptr<const std::vector<std::uint8_t>> bytes;
    bool had_bytes = false;
    std::uint64_t last_used = 0;  // the frame that last drew it
    bool draft = false;           // a preview at reduced scale, made while its element is reshaped
};

inline constexpr std::size_t kTextureBudgetBytes = std::size_t(256) << 20;

struct TextureCaches {
    // "panel_{id}": an element's processed photo.
    std::unordered_map<Uuid, StampedTexture, UuidHash> photo_textures;
    // "vec_{id}": an element's preview.
    std::unordered_map<Uuid, StampedTexture, UuidHash> artwork_textures;
    // "bg_{id}": a page background with a gradient or texture.
    std::unordered_map<Uuid, StampedTexture, UuidHash> background_textures;
    // "asset_{id}": an asset library thumbnail.
    std::unordered_map<std::string, TextureHandle> asset_textures;
    // "thumb_{id}": a page thumbnail; the stamp is the page's version when it was rendered.
    std::unordered_map<Uuid, StampedTexture, UuidHash> thumbnail_textures;

    // What the worker has been asked for and not yet delivered (or failed to make).
    std::unordered_map<Uuid, std::uint64_t, UuidHash> thumbnail_requests;
    struct PhotoRequest {
        std::uint64_t stamp = 0;
        std::weak_ptr<const std::vector<std::uint8_t>> bytes;
    };
    std::unordered_map<Uuid, PhotoRequest, UuidHash> photo_requests;
    // Finished pictures not yet uploaded: a frame uploads a few, so that a
    // burst of results never makes one long frame.
    std::vector<RenderResult> arrived;
    // Raised when the document is replaced: late results of the old one are dropped.
    std::uint64_t generation = 0;
    std::uint64_t frame = 0;
    int previews_rendered = 0;
    int backgrounds_rendered = 0;

    // Declared last, so that its worker stops before the maps go.
    BackgroundRenders renders;
};

// The textures the canvas draws this frame for the elements of the current page.
struct FrameTextures {
    std::unordered_map<Uuid, const HostTexture*, UuidHash> photos;
    std::unordered_map<Uuid, const HostTexture*, UuidHash> artwork;
};

struct TextureInvalidation;
// Drops what the document commands marked stale, and clears the marks.
void apply_texture_invalidation(TextureCaches& caches, TextureInvalidation& invalidated);

// Starts a frame: uploads what the worker finished, up to a few milliseconds'
// worth; returns how many results it took.
std::size_t take_finished_renders(TextureCaches& caches, EditorHost& host);

// Pictures being made or waiting for upload.
bool texture_work_pending(const TextureCaches& caches);

// The page's background texture, rendered now when its stamp changed; none
// when it cannot be made.
const HostTexture* page_background_texture(TextureCaches& caches, EditorHost& host, const ComicPage& page);

// Photo textures (from the worker) and previews (rendered now) of the page's
// elements. The element being reshaped by a drag, if any, gets draft previews.
FrameTextures prepare_page_textures(TextureCaches& caches, EditorHost& host, const ComicPage& page,
                                    const RenderFonts& fonts,
                                    const std::optional<Uuid>& reshaping = std::nullopt);
// The preview of one element, rendered again when its stamp or photo changed.
// A draft (while a drag reshapes the element, so every frame renders one) has
// half the scale; the full preview follows once the drag is over.
const HostTexture* vector_artwork_texture(TextureCaches& caches, EditorHost& host,
                                          const ComicElement& element, const RenderFonts& fonts,
                                          bool draft = false);

// One thumbnail per page, in page order; a page whose thumbnail is not ready
// yet, or failed, has none. `current` is asked for first.
std::vector<const HostTexture*> page_thumbnails(
    TextureCaches& caches, EditorHost& host, const std::vector<ComicPage>& pages,
    const std::unordered_map<Uuid, std::uint64_t, UuidHash>& versions, std::size_t current);

// Drops the least recently drawn entries past the budget (never this frame's).
void trim_texture_caches(TextureCaches& caches);
// A page deleted: its thumbnail and background go.
void forget_page_textures(TextureCaches& caches, const Uuid& page_id);

}  // namespace vantrelo
