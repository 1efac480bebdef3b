#include "project/stored_paths.h"

#include <string>
#include <system_error>
#include <vector>

namespace vantrelo {

std::optional<std::filesystem::path> path_inside_folder(const std::filesystem::path& folder,
                                                        std::string_view stored) {
    if (stored.empty() || stored.front() == '/' || stored.front() == '\\') return std::nullopt;
    // A colon is a drive prefix ("C:x") or a stream name on Windows; a NUL would cut the path short.
    if (stored.find(':') != std::string_view::npos || stored.find('\0') != std::string_view::npos)
        return std::nullopt;

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= stored.size()) {
        std::size_t end = stored.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = stored.size();
        const std::string_view part = stored.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;

    std::filesystem::path joined = folder;
    for (std::string_view part : parts) joined /= std::filesystem::path(std::string(part));

    // A link inside the project may point anywhere; follow it and compare.
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::canonical(folder, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(joined, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path relative = resolved.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return resolved;
}

}  // namespace vantrelo
