// The one message an export job sends back: its summary or an error text.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "vantrelo/export.h"

namespace vantrelo {

// GAP: the export library's own summary type has not landed yet. This holds
// the same facts until it does; then ExportMessage becomes
// std::expected<ExportSummary, std::string> and this struct goes.
struct PendingExportSummary {
    std::vector<std::filesystem::path> files;
    std::uint32_t page_count = 0;
    std::uint32_t dpi = 0;
    bool operator==(const PendingExportSummary&) const = default;
};

using ExportMessage = std::expected<PendingExportSummary, std::string>;

}  // namespace vantrelo
