// The export of a document with a given page renderer (the real one, or a
// stand-in for tests).
#pragma once

#include <expected>
#include <string>

#include "export/page_source.h"
#include "vantrelo/export.h"

namespace vantrelo::export_detail {

// `render_threads` pages render ahead on threads of their own; with 0 every
// page renders on the calling thread when its turn comes. The files written
// are the same byte for byte.
std::expected<ExportSummary, std::string> export_with_renderer(const ComicProject& project,
                                                               const ExportOptions& options,
                                                               PageRendererFactory factory,
                                                               unsigned render_threads = kRenderThreads);

// The renderer of a real export: fonts loaded once, on the thread that renders.
PageRendererFactory default_page_renderer();

// MediaBox side of a page in points: the page's size as a 32-bit float, or,
// when that is not a positive finite number, the size of the raster drawn for
// it (at least 24 pixels) at the export's resolution.
float media_box_side(double page_side, std::uint32_t raster_pixels, std::uint32_t dpi);

}  // namespace vantrelo::export_detail
