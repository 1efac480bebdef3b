// Rendered textures, keyed by the id of what they show, each with the stamp
// of the content it was made from.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "editor/host.h"
#include "vantrelo/model.h"

namespace vantrelo {

// A rendered texture with the stamp of what it shows.
struct StampedTexture {
    std::uint64_t stamp = 0;
    TextureHandle texture;
};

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
};

struct TextureInvalidation;
// Drops what the document commands marked stale, and clears the marks.
void apply_texture_invalidation(TextureCaches& caches, TextureInvalidation& invalidated);

}  // namespace vantrelo
