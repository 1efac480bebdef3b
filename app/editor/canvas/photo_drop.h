// A photo file dropped on the window goes into the panel under the drop, else
// into the first empty panel, else onto the page as a new image layer.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/canvas/interaction.h"

namespace vantrelo {

inline constexpr std::uintmax_t kMaxDroppedFileBytes = std::uintmax_t(512) << 20;

// Whether the path names a photo the editor reads (png, jpg, jpeg, webp, bmp, svg, any case).
bool has_photo_extension(const std::filesystem::path& path);
// The whole file, when it is a regular file of at most 512 MiB that reads.
std::optional<std::vector<std::uint8_t>> read_dropped_file(const std::filesystem::path& path);

// Places the bytes; `pointer` is where the drop happened, when known. Bytes
// that do not decode are ignored, as are drops without a current page.
// Returns whether the document changed.
bool drop_photo(Workspace& ws, std::vector<std::uint8_t> bytes, const CanvasView& view,
                std::optional<ImVec2> pointer);

}  // namespace vantrelo
