// The asset library's thumbnails: each asset's drawing rendered into 140 x 110
// pixels the first time its tab shows, uploaded once and kept for the run.
#pragma once

#include <span>
#include <string>
#include <unordered_map>

#include "editor/host.h"
#include "vantrelo/assets.h"

namespace vantrelo {

inline constexpr std::uint32_t kAssetThumbnailWidth = 140;
inline constexpr std::uint32_t kAssetThumbnailHeight = 110;

using AssetTextures = std::unordered_map<std::string, TextureHandle>;

// Renders and uploads the thumbnail of every asset in `assets` that has none
// yet. One that fails to render or upload is left out and tried again next
// time. Returns how many were added.
std::size_t add_missing_asset_thumbnails(AssetTextures& textures, EditorHost& host,
                                         std::span<const BuiltinAsset* const> assets);

}  // namespace vantrelo
