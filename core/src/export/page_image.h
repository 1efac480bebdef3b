// A page raster as the image stream of a PDF page: 8-bit RGB, zlib level 1.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "vantrelo/raster.h"

namespace vantrelo::export_detail {

// One row of premultiplied raster memory to RGB: opaque pixels copy their
// colour, transparent ones become white, others are divided by their alpha.
void premultiplied_row_to_rgb(const std::uint8_t* row, std::uint32_t width, std::uint8_t* rgb_out);

// The raster's RGB bytes as one zlib stream at level 1. Errors: "Compression
// error: {}" while feeding, "Compression finish error: {}" while finishing.
std::expected<std::vector<std::uint8_t>, std::string> compress_page_rgb(const Pixmap& raster);

}  // namespace vantrelo::export_detail
