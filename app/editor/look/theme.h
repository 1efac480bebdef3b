// The two colour themes and the toolkit visuals made from them.
#pragma once

#include "vantrelo/model.h"

struct ImGuiStyle;

namespace vantrelo {

struct ThemePalette {
    RgbaColor bg;         // window and panel background
    RgbaColor panel;      // field and widget fill, framed areas
    RgbaColor panel_alt;  // canvas background
    RgbaColor text;       // main text
    RgbaColor weak_text;  // secondary text, outline of a locked selection
    RgbaColor border;     // borders, separators, page border
    RgbaColor accent;     // selection, handles, guides, primary button
    RgbaColor accent_bg;  // accent background, selection fill
    RgbaColor brand;
    RgbaColor success;
    RgbaColor warning;
    RgbaColor danger;
    bool operator==(const ThemePalette&) const = default;
};

ThemePalette light_palette();
ThemePalette dark_palette();

// The theme in use; the palette is replaced whole by the theme switch.
struct AppearanceState {
    bool dark_theme = false;
    ThemePalette palette = light_palette();
};

// Stroke widths the toolkit's style has no slot for; the editor's own drawing uses them.
inline constexpr float kSelectionStrokeWidth = 1.5f;
inline constexpr float kWidgetBorderWidth = 1.0f;

// The toolkit's standard dark or light style with the palette laid over it.
// Built afresh each time, so switching back and forth returns the same style.
ImGuiStyle theme_visuals(bool dark, const ThemePalette& palette);

// Installs `theme_visuals` as the current toolkit context's style.
void apply_theme_visuals(bool dark, const ThemePalette& palette);

}  // namespace vantrelo
