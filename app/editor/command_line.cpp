/*
 * Finds one option among the process arguments and returns the argument after it as a path,
 * without checking that it exists.
 */
#include "editor/command_line.h"

#include <algorithm>

namespace vantrelo {

std::optional<std::filesystem::path> smoke_screenshot_dir(std::span<const std::string> args) {
    const auto option = std::ranges::find(args, std::string_view("--smoke-screenshots"));
    if (option == args.end() || option + 1 == args.end()) return std::nullopt;
    return std::filesystem::path(*(option + 1));
}

}  // namespace vantrelo
