/*
 * Fixed colour tables become a Dear ImGui style here. A palette is unpacked from hex constants,
 * `theme_visuals` lays it over the stock colours in a local style object, and
 * `apply_theme_visuals` assigns the result to the current context, which must already exist. No
 * state is kept between calls.
 */
#include "editor/look/theme.h"

#include <imgui.h>

namespace vantrelo {

namespace {

// Expects 0xRRGGBB; each cast keeps the low eight bits, so 0x155BD0 gives 0x15, 0x5B, 0xD0, with
// alpha fixed at 255.
constexpr RgbaColor hex(std::uint32_t rgb) {
    return RgbaColor{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
}

ImVec4 to_imgui(RgbaColor c) {
    return ImVec4(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f);
}

}  // namespace

ThemePalette light_palette() {
    // Positional: the values follow the field order of `ThemePalette`, so reordering its fields
    // would silently move colours.
    return ThemePalette{hex(0xFFFFFF), hex(0xF7F8FA), hex(0xF3F5F7), hex(0x1F2328),
                        hex(0x59636E), hex(0xD7DCE2), hex(0x155BD0), hex(0xE8F0FE),
                        hex(0xFF6B57), hex(0x16A34A), hex(0xFFCA27), hex(0xCF222E)};
}

ThemePalette dark_palette() {
    return ThemePalette{hex(0x181B20), hex(0x21252C), hex(0x101317), hex(0xF0F3F6),
                        hex(0x949EAA), hex(0x363D48), hex(0x3B82F6), hex(0x1E304E),
                        hex(0xFF6B57), hex(0x22C55E), hex(0xFFCA27), hex(0xDC2626)};
}

ImGuiStyle theme_visuals(bool dark, const ThemePalette& palette) {
    ImGuiStyle style;
    // The stock colours must come first, as they would overwrite the palette entries set below.
    if (dark)
        ImGui::StyleColorsDark(&style);
    else
        ImGui::StyleColorsLight(&style);
    ImVec4* colors = style.Colors;

    style.WindowRounding = 10.0f;
    colors[ImGuiCol_WindowBg] = to_imgui(palette.bg);
    colors[ImGuiCol_PopupBg] = to_imgui(palette.bg);
    style.WindowBorderSize = 1.0f;
    style.PopupBorderSize = 1.0f;
    colors[ImGuiCol_Border] = to_imgui(palette.border);
    // Text fields and the striped rows of tables.
    colors[ImGuiCol_FrameBg] = to_imgui(palette.panel);
    colors[ImGuiCol_TableRowBgAlt] = to_imgui(palette.panel);
    colors[ImGuiCol_TextSelectedBg] = to_imgui(palette.accent_bg);
    colors[ImGuiCol_Header] = to_imgui(palette.accent_bg);
    colors[ImGuiCol_NavHighlight] = to_imgui(palette.accent);
    colors[ImGuiCol_Separator] = to_imgui(palette.border);
    // Idle widgets: filled with `panel`, framed by `border`.
    colors[ImGuiCol_Button] = to_imgui(palette.panel);
    style.FrameBorderSize = kWidgetBorderWidth;
    return style;
}

void apply_theme_visuals(bool dark, const ThemePalette& palette) {
    // Replaces the whole style, so earlier changes to the context's style are lost.
    ImGui::GetStyle() = theme_visuals(dark, palette);
}

}  // namespace vantrelo
