// The editor's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vantrelo {

// The screenshot folder: the argument after the first "--smoke-screenshots"
// (exact spelling); none when the option is absent or is the last argument.
// `args` holds every process argument, the program path first, as raw bytes.
std::optional<std::filesystem::path> smoke_screenshot_dir(std::span<const std::string> args);

}  // namespace vantrelo
