// Names and paths stored inside a project, checked before they reach the file system.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "vantrelo/utf8.h"

namespace vantrelo {

// The file a stored relative path names inside `folder`, or nothing when the
// path could leave it: an absolute path, a drive or UNC prefix, a ".." that
// climbs above the folder after normalising, or a link that resolves outside.
// Both "/" and "\" separate components, as they do on Windows.
std::optional<std::filesystem::path> path_inside_folder(const std::filesystem::path& folder,
                                                        std::string_view stored);

}  // namespace vantrelo
