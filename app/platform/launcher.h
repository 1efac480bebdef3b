// Opens a file or folder with the system's default application.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace vantrelo::platform {

// Runs the desktop's opener on the absolute form of `path`, as one argument
// and without a shell; the opener's own exit is collected in the background.
std::expected<void, std::string> open_with_default_application(const std::filesystem::path& path);

}  // namespace vantrelo::platform
