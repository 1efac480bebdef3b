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

bool is_valid_utf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, cp = c & 0x07;
        else
            return false;
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (p[i] & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace vantrelo
