// Drawing the page and its editing aids with the toolkit's painter.
#pragma once

#include <imgui.h>

#include "editor/canvas/viewport.h"
#include "editor/host.h"
#include "editor/look/theme.h"
#include "editor/textures/texture_caches.h"
#include "vantrelo/artwork.h"

namespace vantrelo {

ImU32 to_imgui_color(RgbaColor c, std::uint8_t alpha);
inline ImU32 to_imgui_color(RgbaColor c) {
    return to_imgui_color(c, c.a);
}

// A panel, image or sticker drawn directly: fill, cropped photo, solid stroke.
void paint_image_element(ImDrawList* draw, const ComicElement& element, const ScreenRect& frame, float zoom,
                         const HostTexture* photo);

struct PageDrawing {
    const ComicPage* page = nullptr;
    ScreenRect canvas;
    ImVec2 origin{0, 0};
    float zoom = 1;
    const FrameTextures* textures = nullptr;
    const HostTexture* background = nullptr;
    const BalloonBridgeMap* bridges = nullptr;
    const ThemePalette* palette = nullptr;
    bool dark_theme = false;
    bool chinese = false;
    bool show_guides = true;
    const std::vector<double>* snap_x = nullptr;
    const std::vector<double>* snap_y = nullptr;
    const ComicElement* selected = nullptr;
    bool corner_edit = false;
    std::optional<Uuid> inline_edit;
};

// Canvas background, page shadow, background, elements, guides, snap lines and border.
void paint_page(ImDrawList* draw, const PageDrawing& d);
// Outline and handles of the selected element.
void paint_selection(ImDrawList* draw, const PageDrawing& d);
// The highlight while files are dragged over the window.
void paint_drop_highlight(ImDrawList* draw, const ScreenRect& canvas, const ThemePalette& palette,
                          bool chinese);

}  // namespace vantrelo
