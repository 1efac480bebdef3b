// Names and paths stored inside a project, checked before they reach the file system.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantrelo {

// The file a stored relative path names inside `folder`, or nothing when the
// path could leave it: an absolute path, a drive or UNC prefix, a ".." that
// climbs above the folder after normalising, or a link that resolves outside.
// Both "/" and "\" separate components, as they do on Windows.
std::optional<std::filesystem::path> path_inside_folder(const std::filesystem::path& folder,
                                                        std::string_view stored);

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool is_valid_utf8(std::string_view text);

}  // namespace vantrelo
