/*
 * Finds what a press or click lands on, either an element of the page or a handle of one element.
 * Elements are tested in page points, so the pointer is converted first; handles are tested in
 * screen points, so their reach stays the same at every zoom. The result of handle_at_point is a
 * ready CanvasDrag that canvas_drag_start stores as it is.
 */
#include "editor/canvas/hit_test.h"

#include <cmath>

#include "editor/canvas/geometry.h"

namespace vantrelo {

bool element_contains(const ComicElement& e, CanvasPoint p) {
    const CanvasPoint o = e.frame.origin;
    const CanvasSize s = e.frame.size;
    if (std::abs(e.rotationDegrees) >= 0.01) {
        const double cx = o.x + s.width / 2, cy = o.y + s.height / 2;
        const double a = -e.rotationDegrees * 0.017453292519943295;
        const double ca = std::cos(a), sa = std::sin(a);
        // Turns the point back instead of turning the frame. For a 100 x 20 frame at (0, 0)
        // rotated by 90 degrees, (50, 50) becomes (90, 10), which is inside. Both coordinates are
        // computed from the old p before it is replaced.
        p = {cx + ca * (p.x - cx) - sa * (p.y - cy), cy + sa * (p.x - cx) + ca * (p.y - cy)};
    }
    return o.x <= p.x && p.x <= o.x + s.width && o.y <= p.y && p.y <= o.y + s.height;
}

std::optional<std::size_t> element_at_point(const ComicPage& page, ImVec2 origin, float zoom,
                                            ImVec2 pointer) {
    const CanvasPoint p = screen_to_page(origin, pointer, zoom);
    // Goes from the last element to the first, so the later one wins where two overlap; an empty
    // page ends the loop at once.
    for (std::size_t i = page.elements.size(); i-- > 0;) {
        if (element_contains(page.elements[i], p)) return i;
    }
    return std::nullopt;
}

std::optional<CanvasDrag> handle_at_point(const ComicElement& e, bool corner_edit, ImVec2 origin, float zoom,
                                          ImVec2 pointer) {
    CanvasDrag drag;
    drag.element_id = e.id;
    if (e.kind == ElementKind::Balloon && !e.imageBytes) {
        for (const auto& [index, tip] : tail_tip_handles(e, origin, zoom)) {
            if (distance(tip, pointer) <= kTailTipRadius) {
                drag.kind = CanvasDrag::Kind::TailTip;
                // The start values stay at zero: tail and corner drags follow the pointer's
                // position, not its distance from the press.
                drag.index = index;
                return drag;
            }
        }
    }
    if (corner_edit && e.kind == ElementKind::Panel) {
        for (const auto& [index, point] : freeform_handle_points(e, origin, zoom)) {
            if (distance(point, pointer) <= kCornerPointRadius) {
                drag.kind = CanvasDrag::Kind::CornerPoint;
                drag.index = index;
                return drag;
            }
        }
    }
    const std::vector<ImVec2> handles = resize_handle_points(element_screen_frame(e, origin, zoom));
    for (std::size_t i = 0; i < handles.size(); ++i) {
        // The first handle within reach wins, not the nearest, so on a very small frame the lower
        // index is taken.
        if (distance(handles[i], pointer) <= kResizeHandleRadius) {
            drag.kind = CanvasDrag::Kind::Resize;
            drag.index = i;
            // The pointer is kept in screen points and the frame in page points; canvas_drag_step
            // divides the pointer's movement by the zoom before combining them.
            drag.start_pointer_x = pointer.x;
            drag.start_pointer_y = pointer.y;
            drag.start_x = e.frame.origin.x;
            drag.start_y = e.frame.origin.y;
            drag.start_width = e.frame.size.width;
            drag.start_height = e.frame.size.height;
            return drag;
        }
    }
    return std::nullopt;
}

}  // namespace vantrelo
