// Export of a whole document: one multi-page PDF of page images, or one PNG
// image per page, at a chosen resolution.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "vantrelo/model.h"

namespace vantrelo {

struct ExportOptions {
    std::filesystem::path path;  // the file the user chose
    std::uint32_t dpi = 150;     // raised to at least 72
    bool as_pdf = true;          // false: PNG images
};

struct ExportSummary {
    std::vector<std::filesystem::path> files;  // in page order; one entry for a PDF
    std::uint32_t page_count = 0;              // the document's pages, at least 1
    std::uint32_t dpi = 0;                     // the resolution used
    bool operator==(const ExportSummary&) const = default;
};

// Renders every page and writes the file or files. Pages render ahead on two
// threads of their own, each with its own fonts, while the page before is
// compressed and written; the bytes written do not depend on that timing.
// Nothing is ever left half-written at a target path: each file is written
// beside it under a temporary name and renamed into place when complete. A
// failed PDF export leaves no file; a failed PNG export keeps the images of the
// pages before the failing one. A target that is a symbolic link is written
// through to the file it names. A document without pages ("the document has no
// pages") and a target that is a folder are refused before any page renders or
// any file is touched. Safe to call from any thread.
std::expected<ExportSummary, std::string> export_project(const ComicProject& project,
                                                         const ExportOptions& options);

// The file of page `index` (from 0) of a PNG export of `page_count` pages: the
// path itself for one page, else "{stem}-page-{index + 1}.{ext}" beside it.
std::filesystem::path png_page_path(const std::filesystem::path& path, std::size_t page_count,
                                    std::size_t index);

}  // namespace vantrelo
