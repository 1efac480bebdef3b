#include "editor/textures/texture_caches.h"

#include "editor/document/workspace.h"

namespace vantrelo {

void apply_texture_invalidation(TextureCaches& caches, TextureInvalidation& invalidated) {
    if (invalidated.drop_document_textures) {
        caches.photo_textures.clear();
        caches.artwork_textures.clear();
        caches.background_textures.clear();
        caches.thumbnail_textures.clear();
    }
    for (const Uuid& id : invalidated.element_photos) {
        caches.photo_textures.erase(id);
        caches.artwork_textures.erase(id);
    }
    invalidated = {};
}

}  // namespace vantrelo
