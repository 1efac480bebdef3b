// Where fallback fonts for text beyond ASCII are looked for. The Windows font
// directory comes first; on other systems the Debian CJK font and DejaVu Sans
// stand in for it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrelo {

// One candidate font file: its path and the face to use inside it.
struct FontFileCandidate {
    std::string path;
    std::uint32_t face_index = 0;
    bool operator==(const FontFileCandidate&) const = default;
};

// The off-screen renderer's fallback, tried in order: msyh.ttc, simhei.ttf and
// segoeui.ttf of the Windows font directory, then WenQuanYi Micro Hei and DejaVu Sans.
std::vector<FontFileCandidate> render_fallback_font_candidates();

// The interface's Chinese fallback, tried in order: msyh.ttc, simhei.ttf, then
// WenQuanYi Micro Hei.
std::vector<FontFileCandidate> interface_cjk_font_candidates();

// A font file read whole.
struct FontFileBytes {
    FontFileCandidate source;
    std::vector<std::uint8_t> bytes;
};

// The first candidate whose file can be read whole and is not empty; a read
// error only moves on to the next one. Nothing when none can be read.
std::optional<FontFileBytes> read_first_font_file(std::span<const FontFileCandidate> candidates);

// Reads one file whole; nothing when it cannot be opened or read, or is empty.
std::optional<std::vector<std::uint8_t>> read_font_file(const std::string& path);

}  // namespace vantrelo
