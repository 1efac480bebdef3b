/*
 * Converts between page units and screen points and changes the zoom and pan held in CanvasState.
 * The origin computed from canvas, zoom and pan feeds the other conversions, so it must be
 * recomputed after either changes.
 */
#include "editor/canvas/viewport.h"

#include <algorithm>
#include <cmath>

#include "editor/canvas/canvas_state.h"

namespace vantrelo {

float distance(ImVec2 a, ImVec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

ImVec2 page_origin_on_screen(const ScreenRect& canvas, const ComicPage& page, float zoom, ImVec2 pan) {
    const ImVec2 c = canvas.center();
    // With the canvas centre at 400, a page 600 wide at zoom 0.5 starts at 250 before panning.
    return ImVec2(c.x - float(page.width) * zoom / 2 + pan.x, c.y - float(page.height) * zoom / 2 + pan.y);
}

ScreenRect page_rect_on_screen(ImVec2 origin, const ComicPage& page, float zoom) {
    return {origin, ImVec2(origin.x + float(page.width) * zoom, origin.y + float(page.height) * zoom)};
}

ImVec2 page_to_screen(ImVec2 origin, double x, double y, float zoom) {
    return ImVec2(origin.x + float(x) * zoom, origin.y + float(y) * zoom);
}

CanvasPoint screen_to_page(ImVec2 origin, ImVec2 screen, float zoom) {
    return {double((screen.x - origin.x) / zoom), double((screen.y - origin.y) / zoom)};
}

ScreenRect element_screen_frame(const ComicElement& element, ImVec2 origin, float zoom) {
    const ImVec2 min = page_to_screen(origin, element.frame.origin.x, element.frame.origin.y, zoom);
    // The minimum extends right and down from the corner: 10 units at zoom 0.5 would be 5 points
    // and become 8.
    const float w = std::max(float(element.frame.size.width) * zoom, 8.0f);
    const float h = std::max(float(element.frame.size.height) * zoom, 8.0f);
    return {min, ImVec2(min.x + w, min.y + h)};
}

void fit_to_view(CanvasState& view, bool& fit_requested, ImVec2 canvas_size, const ComicPage* page) {
    // The request stays pending until the canvas is large enough. The negated comparisons also
    // turn away NaN sizes.
    if (!fit_requested || !(canvas_size.x > 80.0f) || !(canvas_size.y > 80.0f)) return;
    if (page) {
        // Leaves 32 points on each side. A canvas of 864 by 664 and a page of 800 by 1200 give 1
        // and 0.5, so 0.5 is used.
        const float zx = (canvas_size.x - 64.0f) / float(page->width);
        const float zy = (canvas_size.y - 64.0f) / float(page->height);
        const float z = std::min(zx, zy);
        // A page of zero or non-finite size keeps the zoom it had.
        if (std::isfinite(z)) view.zoom = std::clamp(z, 0.35f, 1.5f);
        view.pan = ImVec2(0, 0);
    }
    fit_requested = false;
}

ImVec2 wheel_delta_in_points(float notches_x, float notches_y) {
    return ImVec2(notches_x * 50.0f, notches_y * 50.0f);
}

void apply_wheel(CanvasState& view, ImVec2 delta, bool ctrl) {
    if (!(std::abs(delta.x) > 0.1f) && !(std::abs(delta.y) > 0.1f)) return;
    if (ctrl) {
        // One notch of 50 points multiplies the zoom by 1.1. The pan is untouched, so the page
        // grows about its own centre.
        view.zoom = std::clamp(view.zoom * (1.0f + 0.002f * delta.y), 0.25f, 2.5f);
    } else {
        view.pan = ImVec2(view.pan.x + 0.8f * delta.x, view.pan.y + 0.8f * delta.y);
    }
}

}  // namespace vantrelo
