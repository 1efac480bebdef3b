// The built-in vector library: 55 drawings (speech balloons, explosions and
// smoke, badges and dividers) carried inside the program, in a fixed order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantrelo {

// An asset's group: 0 speech balloons, 1 explosions and smoke, 2 badges and
// dividers. 255 stands for all groups in the library's filter.
using AssetCategory = std::uint8_t;
inline constexpr AssetCategory kSpeechAssets = 0;
inline constexpr AssetCategory kExplosionAssets = 1;
inline constexpr AssetCategory kBadgeAssets = 2;
inline constexpr AssetCategory kAllAssetCategories = 255;

inline constexpr std::size_t kBuiltinAssetCount = 55;

// One entry of the library. The texts live as long as the program.
struct BuiltinAsset {
    std::string_view id;            // "vector/badge_1", "speech/modern/speech_7.svg"
    std::string_view display_name;  // "Badge #1", "Speech 7"
    std::string_view svg;           // a complete SVG document, UTF-8
    AssetCategory category = kSpeechAssets;
    std::uint8_t speech = 0;  // 1: inserted as a balloon, 0: as a sticker
};

// All 55 entries in library order.
std::span<const BuiltinAsset> builtin_assets();

// The entry with this id, or nullptr.
const BuiltinAsset* find_builtin_asset(std::string_view id);

// The entries of one category in library order; all of them for 255, none for
// any other value.
std::vector<const BuiltinAsset*> assets_in_category(AssetCategory category);

}  // namespace vantrelo
