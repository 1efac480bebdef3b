/*
 * Turns an export away before work starts: an empty document first, then a destination that is
 * already a folder. A PDF has one target to test, while a PNG export tests the path of each page.
 */
#include "export/export_targets.h"

#include <cerrno>
#include <system_error>

#include "vantrelo/atomic_file.h"

namespace vantrelo::export_detail {

namespace {

// Rendering every page first and failing at the rename wastes the whole export.
bool is_folder(const std::filesystem::path& target) {
    const auto destination = resolve_save_target(target);
    std::error_code ec;
    // A target that does not resolve, or a query that fails, counts as not a folder and is let
    // through here.
    return destination && std::filesystem::is_directory(*destination, ec);
}

}  // namespace

std::expected<void, std::string> check_export_request(const ComicProject& project,
                                                      const ExportOptions& options) {
    if (project.pages.empty()) return std::unexpected(std::string("the document has no pages"));
    const std::string folder_text = std::error_code(EISDIR, std::generic_category()).message();
    if (options.as_pdf) {
        if (is_folder(options.path)) return std::unexpected("Failed to write PDF: " + folder_text);
        return {};
    }
    for (std::size_t k = 0; k < project.pages.size(); ++k)
        if (is_folder(png_page_path(options.path, project.pages.size(), k)))
            return std::unexpected("Failed to save PNG: " + folder_text);
    return {};
}

}  // namespace vantrelo::export_detail
