// The two palettes and the toolkit visuals made from them.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>

#include "editor/look/theme.h"

namespace vantrelo {
namespace {

// Compares every palette slot with a table, then the ImGui style made from a palette, and finally
// installs light, dark and light again in a live context. theme_visuals takes its base style from
// the flag and its colours from the palette, independently of each other. One test uses this by
// crossing the two, which shows where each entry comes from. Only the last test needs a context,
// as the others work on style values of their own.
RgbaColor rgb(std::uint32_t hex) {
    // Each cast keeps the lowest byte of the shifted value: 0x155BD0 gives 0x15, 0x5B and 0xD0.
    // The result is always opaque.
    return RgbaColor{std::uint8_t(hex >> 16), std::uint8_t(hex >> 8), std::uint8_t(hex), 255};
}

TEST(ThemePalette, LightAndDarkSlots) {
    struct Slot {
        const char* name;
        // A pointer to a member, so that one table row can read the same slot from both palettes.
        RgbaColor ThemePalette::*slot;
        std::uint32_t light;
        std::uint32_t dark;
    };
    const Slot slots[] = {
        {"bg", &ThemePalette::bg, 0xFFFFFF, 0x181B20},
        {"panel", &ThemePalette::panel, 0xF7F8FA, 0x21252C},
        {"panel_alt", &ThemePalette::panel_alt, 0xF3F5F7, 0x101317},
        {"text", &ThemePalette::text, 0x1F2328, 0xF0F3F6},
        {"weak_text", &ThemePalette::weak_text, 0x59636E, 0x949EAA},
        {"border", &ThemePalette::border, 0xD7DCE2, 0x363D48},
        {"accent", &ThemePalette::accent, 0x155BD0, 0x3B82F6},
        {"accent_bg", &ThemePalette::accent_bg, 0xE8F0FE, 0x1E304E},
        {"brand", &ThemePalette::brand, 0xFF6B57, 0xFF6B57},
        {"success", &ThemePalette::success, 0x16A34A, 0x22C55E},
        {"warning", &ThemePalette::warning, 0xFFCA27, 0xFFCA27},
        {"danger", &ThemePalette::danger, 0xCF222E, 0xDC2626},
    };
    const ThemePalette light = light_palette();
    const ThemePalette dark = dark_palette();
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(light.*s.slot, rgb(s.light));
        EXPECT_EQ(dark.*s.slot, rgb(s.dark));
    }
    // Twelve slots in declaration order, nothing else.
    static_assert(sizeof(ThemePalette) == 12 * sizeof(RgbaColor));
    // Index 5 is the sixth slot, after bg, panel, panel_alt, text and weak_text. Moving a field
    // would break this check even if all the colours stayed right.
    EXPECT_EQ(reinterpret_cast<const RgbaColor*>(&light)[5], light.border);
}

ImVec4 f(RgbaColor c) {
    // Divides each channel by 255, so 0xD7 = 215 gives about 0.843. expect_colour compares
    // exactly, so theme_visuals has to arrive at the very same floats.
    return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

void expect_colour(const ImVec4& actual, const ImVec4& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

TEST(ThemeVisuals, PaletteEntriesOverTheStandardStyle) {
    // The sizes and the mapping below must hold for both themes; only the palette and the base
    // differ between the rounds.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ThemePalette p = dark ? dark_palette() : light_palette();
        const ImGuiStyle style = theme_visuals(dark, p);
        EXPECT_EQ(style.WindowRounding, 10.0f);
        EXPECT_EQ(style.WindowBorderSize, 1.0f);
        EXPECT_EQ(style.FrameBorderSize, 1.0f);
        struct Entry {
            ImGuiCol col;
            RgbaColor colour;
        };
        const Entry entries[] = {
            {ImGuiCol_WindowBg, p.bg},      {ImGuiCol_PopupBg, p.bg},
            {ImGuiCol_Border, p.border},    {ImGuiCol_Separator, p.border},
            {ImGuiCol_FrameBg, p.panel},    {ImGuiCol_TableRowBgAlt, p.panel},
            {ImGuiCol_Button, p.panel},     {ImGuiCol_TextSelectedBg, p.accent_bg},
            {ImGuiCol_Header, p.accent_bg}, {ImGuiCol_NavHighlight, p.accent},
        };
        for (const Entry& e : entries) {
            SCOPED_TRACE(ImGui::GetStyleColorName(e.col));
            expect_colour(style.Colors[e.col], f(e.colour));
        }
    }
}

TEST(ThemeVisuals, EntriesThePaletteLeavesComeFromTheMatchingStandardStyle) {
    // The style given to StyleColorsDark is filled directly, so no context is needed.
    ImGuiStyle standard_dark;
    ImGui::StyleColorsDark(&standard_dark);
    ImGuiStyle standard_light;
    ImGui::StyleColorsLight(&standard_light);
    // The light palette over the dark base: text and hover colours stay dark-style.
    const ImGuiStyle style = theme_visuals(true, light_palette());
    for (const ImGuiCol col :
         {ImGuiCol_Text, ImGuiCol_ButtonHovered, ImGuiCol_CheckMark, ImGuiCol_TitleBgActive}) {
        SCOPED_TRACE(ImGui::GetStyleColorName(col));
        expect_colour(style.Colors[col], standard_dark.Colors[col]);
    }
    // The opposite crossing, a dark palette over the light base: the text colour follows the flag
    // here too.
    expect_colour(theme_visuals(false, dark_palette()).Colors[ImGuiCol_Text],
                  standard_light.Colors[ImGuiCol_Text]);
}

TEST(ThemeVisuals, TogglingTwiceRestoresTheLightLookExactly) {
    // apply_theme_visuals changes the current context's style, so a context must exist before the
    // first call.
    ImGuiContext* context = ImGui::CreateContext();
    apply_theme_visuals(false, light_palette());
    // Has to be a copy. GetStyle returns a reference to the live style, and comparing that with
    // itself would always succeed.
    const ImGuiStyle before = ImGui::GetStyle();

    apply_theme_visuals(true, dark_palette());
    // Makes sure the dark step really changed the colours; otherwise the restored look below would
    // prove nothing.
    EXPECT_NE(std::memcmp(before.Colors, ImGui::GetStyle().Colors, sizeof before.Colors), 0);
    apply_theme_visuals(false, light_palette());

    const ImGuiStyle& after = ImGui::GetStyle();
    EXPECT_EQ(std::memcmp(before.Colors, after.Colors, sizeof before.Colors), 0);
    // The sizes are compared as well, since a step that added to them or scaled them in place
    // would drift with each toggle.
    EXPECT_EQ(after.WindowRounding, before.WindowRounding);
    EXPECT_EQ(after.FrameRounding, before.FrameRounding);
    EXPECT_EQ(after.WindowBorderSize, before.WindowBorderSize);
    EXPECT_EQ(after.FrameBorderSize, before.FrameBorderSize);
    EXPECT_EQ(after.PopupBorderSize, before.PopupBorderSize);
    EXPECT_EQ(after.ItemSpacing.x, before.ItemSpacing.x);
    EXPECT_EQ(after.Alpha, before.Alpha);
    // EXPECT checks do not leave the test, so this line is reached even after a failure. An ASSERT
    // above would skip it and leave the context current for later tests.
    ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace vantrelo
