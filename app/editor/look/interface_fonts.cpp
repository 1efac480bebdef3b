#include "editor/look/interface_fonts.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "editor/look/labels.h"
#include "vantrelo/embedded.h"
#include "vantrelo/font_paths.h"
#include "vantrelo/utf8.h"

namespace vantrelo {

namespace {

// Beyond what ImGui's common Chinese set holds: Latin Extended-A, arrows,
// mathematical operators and the geometric shapes of list markers.
constexpr ImWchar kExtraRanges[] = {
    0x0100, 0x017F, 0x2190, 0x21FF, 0x2200, 0x22FF, 0x25A0, 0x25FF, 0,
};

// A broken sequence yields U+FFFD and moves on one byte.
void add_utf8_chars(ImFontGlyphRangesBuilder& builder, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = utf8_char_at(text, i);
        const char32_t code_point = c ? c->code_point : char32_t(0xFFFD);
        // ImGui 1.86 holds 16-bit characters; nothing beyond the basic plane is drawn.
        if (code_point <= 0xFFFF) builder.AddChar(ImWchar(code_point));
        i += c ? c->length : 1;
    }
}

ImFont* add_face(ImFontAtlas& atlas, const std::uint8_t* data, std::size_t size, float pixels,
                 const char* name, const ImWchar* ranges, bool merge, int oversample) {
    ImFontConfig config;
    // The atlas copies bytes it does not own, once per size: that would be
    // several copies of a 5 MB Chinese font. Handed over as owned, it keeps the
    // pointer; marked not owned afterwards, it never frees bytes that are ours
    // (the embedded data, or `InterfaceFonts::cjk_bytes`, which outlives every
    // use of the atlas).
    config.FontDataOwnedByAtlas = true;
    config.MergeMode = merge;
    config.OversampleH = oversample;
    config.OversampleV = 1;
    config.PixelSnapH = oversample == 1;
    config.GlyphRanges = ranges;
    std::strncpy(config.Name, name, sizeof(config.Name) - 1);
    // ImGui only reads the bytes; the cast is for its non-const parameter.
    ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(data), int(size), pixels, &config);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    return font;
}

ImFont* add_embedded(ImFontAtlas& atlas, const char* file, float pixels, const char* name,
                     const ImWchar* ranges) {
    const auto bytes = embedded_file(file);
    if (bytes.empty()) return nullptr;
    return add_face(atlas, bytes.data(), bytes.size(), pixels, name, ranges, false, 2);
}

void add_toolkit_default(ImFontAtlas& atlas, float pixels) {
    ImFontConfig config;
    config.MergeMode = true;
    config.SizePixels = pixels;
    atlas.AddFontDefault(&config);
}

}  // namespace

std::vector<ImWchar> interface_glyph_ranges(bool common_chinese) {
    ImFontGlyphRangesBuilder builder;
    // The table is static data shared by every atlas; this one only hands it out.
    ImFontAtlas tables;
    builder.AddRanges(common_chinese ? tables.GetGlyphRangesChineseSimplifiedCommon()
                                     : tables.GetGlyphRangesDefault());
    builder.AddRanges(kExtraRanges);
    for (const LabelPair& label : label_table()) {
        add_utf8_chars(builder, label.english);
        add_utf8_chars(builder, label.chinese);
    }
    ImVector<ImWchar> built;
    builder.BuildRanges(&built);
    return std::vector<ImWchar>(built.begin(), built.end());
}

bool glyph_ranges_cover(const std::vector<ImWchar>& ranges, char32_t c) {
    for (std::size_t i = 0; i + 1 < ranges.size() && ranges[i] != 0; i += 2) {
        if (c >= ranges[i] && c <= ranges[i + 1]) return true;
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> read_interface_cjk_font() {
    const auto candidates = interface_cjk_font_candidates();
    auto found = read_first_font_file(candidates);
    if (!found) return std::nullopt;
    return std::move(found->bytes);
}

InterfaceFonts install_interface_fonts(ImFontAtlas& atlas,
                                       std::optional<std::vector<std::uint8_t>> cjk_bytes) {
    InterfaceFonts fonts;
    fonts.glyph_ranges = interface_glyph_ranges(true);
    fonts.label_glyph_ranges = interface_glyph_ranges(false);
    fonts.has_cjk = cjk_bytes.has_value() && !cjk_bytes->empty();
    if (fonts.has_cjk) fonts.cjk_bytes = std::move(*cjk_bytes);

    atlas.Clear();
    // The atlas is uploaded once; 1-pixel padding keeps neighbouring glyphs apart under linear filtering.
    atlas.TexGlyphPadding = 1;
    // Rows past a power of two would be empty texture memory.
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    auto add_cjk = [&](float pixels, const ImWchar* ranges) {
        if (fonts.has_cjk) {
            add_face(atlas, fonts.cjk_bytes.data(), fonts.cjk_bytes.size(), pixels, "WinCJK", ranges, true,
                     1);
        }
    };
    const ImWchar* ranges = fonts.glyph_ranges.data();
    const ImWchar* label_ranges = fonts.label_glyph_ranges.data();
    auto proportional = [&](float pixels, const ImWchar* cjk_ranges) {
        ImFont* font = add_embedded(atlas, "fonts/RedHatText-Regular.ttf", pixels, "RedHatText", ranges);
        add_toolkit_default(atlas, pixels);
        add_cjk(pixels, cjk_ranges);
        return font;
    };
    // Chinese glyphs are most of the atlas's build time and size, so the
    // proportional family is baked at three sizes only (other sizes are drawn
    // scaled from the nearest). The common Chinese set, for what users type,
    // goes into the two sizes text fields use; the large size and the display
    // families, which draw labels only, carry just the label table's characters.
    const ImWchar* display_ranges = label_ranges;
    auto display = [&](const char* file, const char* name) {
        ImFont* font = add_embedded(atlas, file, kDisplayFontSize, name, display_ranges);
        add_cjk(kDisplayFontSize, display_ranges);
        return font;
    };
    // The first font added is the toolkit's default.
    fonts.body = proportional(kBodyFontSize, ranges);
    fonts.small = proportional(kSmallFontSize, ranges);
    fonts.large = proportional(kLargeFontSize, label_ranges);
    fonts.bangers = display("fonts/Bangers-Regular.ttf", "Bangers");
    fonts.bebas = display("fonts/BebasNeue-Regular.ttf", "Bebas");
    fonts.monospace = atlas.AddFontDefault();
    atlas.Build();
    return fonts;
}

}  // namespace vantrelo
