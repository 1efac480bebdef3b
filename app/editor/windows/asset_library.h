// The asset library: the built-in vector art by category, with thumbnails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantrelo {

struct AssetLibraryState {
    bool show_asset_library = false;
    std::uint8_t asset_category = 255;  // 255: every category
};

struct EditorApp;
// The window's content; returns the id of the asset the user chose.
std::optional<std::string> asset_library_ui(EditorApp& app);

}  // namespace vantrelo
