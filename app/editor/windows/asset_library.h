// The asset library: the built-in vector art by category, with thumbnails.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vantrelo {

struct AssetLibraryState {
    bool show_asset_library = false;
    std::uint8_t asset_category = 255;  // 255: every category
};

// The size a thumbnail of w x h pixels is shown at: fitted into 96 x 70
// points, at least 12 x 10; a height of 0 counts as 1.
ImVec2 asset_thumbnail_shown_size(std::uint32_t width, std::uint32_t height);

// Cards per row for the width the grid has: one per 138 points, at least 3.
int asset_grid_columns(float available_width);

struct EditorApp;
// The window's content; returns the id of the asset the user chose.
std::optional<std::string> asset_library_ui(EditorApp& app);

}  // namespace vantrelo
