// Where the page lies on screen: the mapping from page points to screen
// points, fit to view, and zoom and pan by the wheel. Pure functions; ImVec2
// is used as a plain pair of floats.
#pragma once

#include <imgui.h>

#include <optional>
#include <vector>

#include "vantrelo/model.h"

namespace vantrelo {

struct CanvasState;

inline ImVec2 add(ImVec2 a, ImVec2 b) {
    return ImVec2(a.x + b.x, a.y + b.y);
}
inline ImVec2 sub(ImVec2 a, ImVec2 b) {
    return ImVec2(a.x - b.x, a.y - b.y);
}
inline ImVec2 scale(ImVec2 a, float s) {
    return ImVec2(a.x * s, a.y * s);
}
float distance(ImVec2 a, ImVec2 b);

struct ScreenRect {
    ImVec2 min{0, 0};
    ImVec2 max{0, 0};
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    ImVec2 center() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
    ScreenRect grown(float by) const {
        return {ImVec2(min.x - by, min.y - by), ImVec2(max.x + by, max.y + by)};
    }
    bool contains(ImVec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The page's top-left corner on screen: centred in the canvas, then panned.
ImVec2 page_origin_on_screen(const ScreenRect& canvas, const ComicPage& page, float zoom, ImVec2 pan);
ScreenRect page_rect_on_screen(ImVec2 origin, const ComicPage& page, float zoom);
// A page point on screen.
ImVec2 page_to_screen(ImVec2 origin, double x, double y, float zoom);
// A screen point in page units (computed in f32, widened).
CanvasPoint screen_to_page(ImVec2 origin, ImVec2 screen, float zoom);
// The element's unrotated frame on screen, never smaller than 8 x 8 points.
ScreenRect element_screen_frame(const ComicElement& element, ImVec2 origin, float zoom);

inline constexpr float kDegreesToRadians = 0.017453292f;
inline bool is_rotated(const ComicElement& element) {
    return std::abs(element.rotationDegrees) > 0.01;
}

// Fits the page into the canvas when a fit is pending and the canvas is over
// 80 points each way; without a page the request is simply dropped.
void fit_to_view(CanvasState& view, bool& fit_requested, ImVec2 canvas_size, const ComicPage* page);

// GLFW reports the wheel in notches; the canvas works in points, 50 a notch.
ImVec2 wheel_delta_in_points(float notches_x, float notches_y);
// Ctrl zooms by the vertical delta, otherwise the delta pans; tiny deltas do nothing.
void apply_wheel(CanvasState& view, ImVec2 delta, bool ctrl);

}  // namespace vantrelo
