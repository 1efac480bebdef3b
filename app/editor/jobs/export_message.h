// The one message an export job sends back: its summary or an error text.
#pragma once

#include <expected>
#include <string>

#include "vantrelo/export.h"

namespace vantrelo {

using ExportMessage = std::expected<ExportSummary, std::string>;

}  // namespace vantrelo
