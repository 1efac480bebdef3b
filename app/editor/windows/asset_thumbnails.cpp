/*
 * Fills the caller's texture map for a list of assets by rendering each SVG and uploading the
 * result, skipping ids already present.
 */
#include "editor/windows/asset_thumbnails.h"

#include "vantrelo/photo.h"

namespace vantrelo {

std::size_t add_missing_asset_thumbnails(AssetTextures& textures, EditorHost& host,
                                         std::span<const BuiltinAsset* const> assets) {
    std::size_t added = 0;
    for (const BuiltinAsset* asset : assets) {
        const std::string id(asset->id);
        if (textures.contains(id)) continue;
        // A view of the asset's own SVG bytes; nothing is copied.
        const std::span<const std::uint8_t> svg(reinterpret_cast<const std::uint8_t*>(asset->svg.data()),
                                                asset->svg.size());
        std::optional<RgbaImage> image = render_svg_to_rgba(svg, kAssetThumbnailWidth, kAssetThumbnailHeight);
        if (!image) continue;
        std::expected<TextureHandle, std::string> texture = host.upload_texture(*image);
        if (!texture) continue;
        // Stored only after both steps succeed, so an id in the map means a finished upload and an
        // asset listed twice is uploaded once.
        textures.emplace(id, std::move(*texture));
        ++added;
    }
    return added;
}

}  // namespace vantrelo
