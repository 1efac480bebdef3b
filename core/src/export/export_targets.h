// What an export refuses before it renders a page or touches a file.
#pragma once

#include <expected>
#include <string>

#include "vantrelo/export.h"

namespace vantrelo::export_detail {

// "the document has no pages", or a target that is a folder (after following
// symbolic links) with the format's own error prefix; nothing otherwise.
std::expected<void, std::string> check_export_request(const ComicProject& project,
                                                      const ExportOptions& options);

}  // namespace vantrelo::export_detail
