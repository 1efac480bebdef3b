// The library's table. The drawings are embedded from assets/ (made by
// tools/vector_art); two pairs of speech rows share one file each.
#include <array>
#include <string>

#include "vantrelo/assets.h"
#include "vantrelo/embedded.h"

namespace vantrelo {
namespace {

struct Row {
    std::string_view id;
    std::string_view name;
    std::string_view file;  // under assets/
    AssetCategory category;
};

// The order here is the order in which the library lists these rows, ahead of all speech rows.
constexpr std::array<Row, 7> kNamedRows = {{
    {"vector/starburst_bam", "BAM! Starburst", "vector/starburst_bam.svg", kExplosionAssets},
    {"vector/starburst_red", "Action Burst", "vector/starburst_red.svg", kExplosionAssets},
    {"vector/smoke_wisp", "Smoke Wisps", "vector/smoke_wisp.svg", kExplosionAssets},
    {"vector/speed_divider", "Comic Divider", "vector/speed_divider.svg", kBadgeAssets},
    {"vector/badge_1", "Badge #1", "vector/badge_1.svg", kBadgeAssets},
    {"vector/badge_2", "Badge #2", "vector/badge_2.svg", kBadgeAssets},
    {"vector/badge_3", "Badge #3", "vector/badge_3.svg", kBadgeAssets},
}};

constexpr int kSpeechCount = 48;

// Speech 46 shows the drawing of 45, and 48 that of 47.
constexpr int speech_drawing(int n) {
    return n == 46 || n == 48 ? n - 1 : n;
}

// Views the embedded bytes as text without copying them, so the result is good only as long as
// those bytes stay in place.
std::string_view embedded_text(std::string_view file) {
    const auto bytes = embedded_file(file);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The speech ids and names are put together at run time, so their strings are kept here, next to
// the assets made from them.
struct Library {
    std::array<std::string, kSpeechCount> speech_ids, speech_names;
    std::array<BuiltinAsset, kBuiltinAssetCount> assets;

    // Fills the table through one running index: the 7 named rows take slots 0 to 6 and speech 1
    // to 48 take slots 7 to 54. A row added to either group needs kBuiltinAssetCount to have room
    // for it, because the index is not checked.
    Library() {
        std::size_t i = 0;
        for (const Row& row : kNamedRows) {
            assets[i++] = {row.id, row.name, embedded_text(row.file), row.category, 0};
        }
        for (int n = 1; n <= kSpeechCount; ++n) {
            std::string& id = speech_ids[n - 1];
            id = "speech/modern/speech_" + std::to_string(n) + ".svg";
            speech_names[n - 1] = "Speech " + std::to_string(n);
            // Only the file goes through speech_drawing(): speech 46 keeps the id ending in
            // speech_46.svg but is loaded from speech_45.svg.
            const std::string file = "speech/modern/speech_" + std::to_string(speech_drawing(n)) + ".svg";
            assets[i++] = {id, speech_names[n - 1], embedded_text(file), kSpeechAssets, 1};
        }
    }
};

const Library& library() {
    // Built on the first call, once even when several threads arrive together, and constant from
    // then on. Pointers and spans into it therefore hold until the program shuts down.
    static const Library lib;
    return lib;
}

}  // namespace

std::span<const BuiltinAsset> builtin_assets() {
    return library().assets;
}

// Linear search for an exact id. The pointer leads into the shared table, so the caller must not
// free it; an unknown id gives null.
const BuiltinAsset* find_builtin_asset(std::string_view id) {
    for (const BuiltinAsset& asset : builtin_assets())
        if (asset.id == id) return &asset;
    return nullptr;
}

// Keeps table order and returns pointers into the shared table; a category without assets gives an
// empty list.
std::vector<const BuiltinAsset*> assets_in_category(AssetCategory category) {
    std::vector<const BuiltinAsset*> out;
    for (const BuiltinAsset& asset : builtin_assets())
        if (category == kAllAssetCategories || asset.category == category) out.push_back(&asset);
    return out;
}

}  // namespace vantrelo
