/*
 * Names font files to look for at fixed Windows and Debian paths and loads them whole into memory.
 * The candidate lists are in order of preference: read_first_font_file walks such a list, passes
 * each path to read_font_file and stops at the first that loads.
 */
#include "vantrelo/font_paths.h"

#include <cstdio>
#include <memory>

namespace vantrelo {

namespace {

constexpr const char* kWindowsYaHei = "C:\\Windows\\Fonts\\msyh.ttc";
constexpr const char* kWindowsSimHei = "C:\\Windows\\Fonts\\simhei.ttf";
constexpr const char* kWindowsSegoe = "C:\\Windows\\Fonts\\segoeui.ttf";
constexpr const char* kDebianMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kDebianDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Font files are a few tens of megabytes at most; anything far larger is not a font.
constexpr long kMaxFontFileBytes = 256L * 1024 * 1024;

struct FileCloser {
    // unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::vector<FontFileCandidate> render_fallback_font_candidates() {
    return {{kWindowsYaHei, 0},
            {kWindowsSimHei, 0},
            {kWindowsSegoe, 0},
            {kDebianMicroHei, 0},
            {kDebianDejaVu, 0}};
}

std::vector<FontFileCandidate> interface_cjk_font_candidates() {
    return {{kWindowsYaHei, 0}, {kWindowsSimHei, 0}, {kDebianMicroHei, 0}};
}

std::optional<std::vector<std::uint8_t>> read_font_file(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file.get());
    // ftell gives -1 on failure, so this one test turns away errors, empty files and oversized
    // ones before the buffer is allocated.
    if (size <= 0 || size > kMaxFontFileBytes) return std::nullopt;
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

std::optional<FontFileBytes> read_first_font_file(std::span<const FontFileCandidate> candidates) {
    for (const FontFileCandidate& candidate : candidates) {
        // A missing or unreadable file just moves on to the next candidate. The candidate goes
        // back with the bytes, so the caller knows which one was loaded.
        if (auto bytes = read_font_file(candidate.path)) return FontFileBytes{candidate, std::move(*bytes)};
    }
    return std::nullopt;
}

}  // namespace vantrelo
