// PNG files of page rasters: straight 8-bit RGBA, written with libpng.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "vantrelo/raster.h"

namespace vantrelo::export_detail {

// Encodes the raster (un-premultiplied) and puts it at `path`, replacing any
// file there only once the new one is complete. Errors carry the reason alone.
std::expected<void, std::string> write_png_file(const Pixmap& raster, const std::filesystem::path& path);

}  // namespace vantrelo::export_detail
