// The interface's fonts: the embedded text face ahead of the toolkit's own
// font, the two display faces, and a Chinese fallback behind each of them,
// baked into the toolkit's atlas at the few sizes the interface draws.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <imgui.h>

namespace vantrelo {

inline constexpr float kSmallFontSize = 11.0f;
inline constexpr float kBodyFontSize = 14.0f;
inline constexpr float kLargeFontSize = 20.0f;
inline constexpr float kDisplayFontSize = 16.0f;

struct InterfaceFonts {
    // The proportional family ("RedHatText", the toolkit's default, "WinCJK") at each size;
    // `body` is the toolkit's default font.
    ImFont* small = nullptr;
    ImFont* body = nullptr;
    ImFont* large = nullptr;
    // The named families "Bangers" and "Bebas", each followed by "WinCJK".
    ImFont* bangers = nullptr;
    ImFont* bebas = nullptr;
    // The toolkit's default monospace font, as it comes.
    ImFont* monospace = nullptr;
    bool has_cjk = false;
    // The atlas reads these while it builds; they stay with the fonts.
    std::vector<std::uint8_t> cjk_bytes;
    std::vector<ImWchar> glyph_ranges;
    std::vector<ImWchar> label_glyph_ranges;
};

// Latin, the punctuation and arrows the labels use and every character of the
// label table; with `common_chinese`, also the common simplified Chinese characters.
std::vector<ImWchar> interface_glyph_ranges(bool common_chinese);

// Whether `c` lies in one of the ranges (pairs of first and last, ended by 0).
bool glyph_ranges_cover(const std::vector<ImWchar>& ranges, char32_t c);

// The Chinese fallback: face 0 of the first interface candidate that reads whole.
std::optional<std::vector<std::uint8_t>> read_interface_cjk_font();

// Replaces the atlas's fonts by the interface fonts and builds it.
InterfaceFonts install_interface_fonts(ImFontAtlas& atlas,
                                       std::optional<std::vector<std::uint8_t>> cjk_bytes);

}  // namespace vantrelo
