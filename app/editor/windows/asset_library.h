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

// Cards per row for the width the grid has: one per 138 points, at least 3.
int asset_grid_columns(float available_width);

struct EditorApp;
// The window's content; returns the id of the asset the user chose.
std::optional<std::string> asset_library_ui(EditorApp& app);

}  // namespace vantrelo
