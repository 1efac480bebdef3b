/*
 * Turns clicks, double-clicks and drags on the canvas into changes of the selection and the page.
 * A drag is recorded in CanvasState by canvas_drag_start, applied by canvas_drag_step and returned
 * to Idle by canvas_drag_end. Each step works from the recorded start or the pointer's current
 * position, not from the previous step's movement, so rounding, snapping and size limits do not
 * add up. Undo is pushed once, before a drag or an inline edit changes anything.
 */
#include "editor/canvas/interaction.h"

#include <algorithm>
#include <cmath>

#include "editor/canvas/hit_test.h"
#include "editor/canvas/snapping.h"
#include "editor/document/commands.h"

namespace vantrelo {

namespace {

bool is_text_kind(ElementKind kind) {
    return kind == ElementKind::Balloon || kind == ElementKind::Caption || kind == ElementKind::Lettering;
}

bool holds_photo_kind(ElementKind kind) {
    return kind == ElementKind::Panel || kind == ElementKind::Image || kind == ElementKind::Sticker;
}

// Null when there is no page or nothing lies under the pointer. The result points into the page's
// element list, so it must not be used after that list changes.
ComicElement* element_under(Workspace& ws, const CanvasView& view, ImVec2 pointer) {
    ComicPage* page = ws.current_page();
    if (!page) return nullptr;
    const auto index = element_at_point(*page, view.origin, view.zoom, pointer);
    return index ? &page->elements[*index] : nullptr;
}

}  // namespace

CanvasRect resized_frame(std::size_t handle, const CanvasRect& start, CanvasPoint d) {
    const double w = start.size.width, h = start.size.height;
    // Handles count clockwise from the top-left, so the corners 0, 2, 4 and 6 appear in two of
    // these groups and move two edges, while the odd ones move a single edge.
    const bool left = handle == 0 || handle == 6 || handle == 7;
    const bool right = handle == 2 || handle == 3 || handle == 4;
    const bool top = handle == 0 || handle == 1 || handle == 2;
    const bool bottom = handle == 4 || handle == 5 || handle == 6;
    CanvasRect r = start;
    // Dragging left edge x = 10 of a 100 wide frame by 30 gives width 70 and x = 40, if the
    // minimum allows it, so the right edge stays at 110. At the minimum, x moves only by the width
    // actually lost.
    if (left) r.size.width = std::max(w - d.x, kMinimumResizeSide);
    if (right) r.size.width = std::max(w + d.x, kMinimumResizeSide);
    if (top) r.size.height = std::max(h - d.y, kMinimumResizeSide);
    if (bottom) r.size.height = std::max(h + d.y, kMinimumResizeSide);
    // The edge opposite a dragged left or top edge stays where it was.
    if (left) r.origin.x += w - r.size.width;
    if (top) r.origin.y += h - r.size.height;
    return r;
}

// The reverse of tail_tip_handles: the point is turned back about the frame's centre and expressed
// as fractions of the frame. In an unrotated 200 x 100 frame at (0, 0), page point (100, 130)
// becomes (0.5, 1.3).
CanvasPoint tail_tip_at(const ComicElement& e, CanvasPoint p) {
    const double sx = std::max(e.frame.size.width, 1.0), sy = std::max(e.frame.size.height, 1.0);
    const double cx = e.frame.origin.x + sx / 2, cy = e.frame.origin.y + sy / 2;
    const double vx = p.x - cx, vy = p.y - cy;
    const double a = -e.rotationDegrees * 0.017453292519943295;
    const double ux = sx / 2 + std::cos(a) * vx - std::sin(a) * vy;
    const double uy = sy / 2 + std::sin(a) * vx + std::cos(a) * vy;
    // A tip may lie up to four frame widths or heights beyond any edge.
    return {std::clamp(ux / sx, -4.0, 5.0), std::clamp(uy / sy, -4.0, 5.0)};
}

CanvasPoint corner_point_at(const ComicElement& e, CanvasPoint p) {
    const double w = std::max(e.frame.size.width, 1.0), h = std::max(e.frame.size.height, 1.0);
    // A corner may leave the frame by 35% of its side: in a frame 200 wide, a pointer 300 from the
    // left edge gives 1.5, held at 1.35. The element's rotation plays no part, just as in
    // freeform_handle_points.
    return {std::clamp((p.x - e.frame.origin.x) / w, -0.35, 1.35),
            std::clamp((p.y - e.frame.origin.y) / h, -0.35, 1.35)};
}

std::vector<CanvasPoint>& freeform_points_or_unit_square(ComicElement& e) {
    // Writes the default corners into the element, so the returned reference is to stored points
    // and edits through it persist.
    if (!e.freeformPoints) e.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return *e.freeformPoints;
}

void start_inline_edit(Workspace& ws, CanvasState& canvas, const Uuid& id) {
    // The snapshot comes before any typing; inline_text_editor_ui pushes none itself, it only
    // marks the page changed.
    push_undo(ws);
    ws.selection.select(id);
    ws.selection.inline_edit = id;
    ws.selection.focus_inline_editor = true;
    // The session number is part of the field's id, so the new field does not take over the cursor
    // or undo history of the last one.
    canvas.inline_session += 1;
}

void canvas_double_click(Workspace& ws, CanvasState& canvas, FileDialogs& dialogs, const CanvasView& view,
                         ImVec2 pointer) {
    ComicElement* e = element_under(ws, view, pointer);
    if (!e) {
        ws.selection.inline_edit.reset();
        return;
    }
    // Copied out first, so that nothing below depends on the pointer into the page while the
    // selection changes or a photo is imported.
    const Uuid id = e->id;
    const ElementKind kind = e->kind;
    const bool locked = e->isLocked;
    ws.selection.select(id);
    if (holds_photo_kind(kind)) {
        ws.selection.inline_edit.reset();
        // A locked element is still selected, but neither asks for a photo nor opens the text
        // field.
        if (!locked) import_photo_into(ws, dialogs, id);
    } else if (is_text_kind(kind) && !locked) {
        start_inline_edit(ws, canvas, id);
    }
}

void canvas_drag_start(Workspace& ws, CanvasState& canvas, const CanvasView& view, ImVec2 press) {
    ws.selection.inline_edit.reset();
    // The selected element's handles are tried before any element, so they can be grabbed even
    // where they stick out of its frame or lie over another element.
    if (const ComicElement* selected = ws.selected_on_current_page(); selected && !selected->isLocked) {
        if (auto drag = handle_at_point(*selected, ws.selection.corner_edit, view.origin, view.zoom, press)) {
            push_undo(ws);
            canvas.drag = *drag;
            return;
        }
    }
    ComicElement* e = element_under(ws, view, press);
    if (!e) {
        // The drag stays Idle here, so the following steps of this press do nothing.
        ws.selection.clear_selection();
        ws.selection.corner_edit = false;
        return;
    }
    ws.selection.select(e->id);
    // A locked element takes the press and the selection but does not move, and elements beneath
    // it are not tried.
    if (e->isLocked) return;
    CanvasDrag drag;
    drag.kind = CanvasDrag::Kind::Move;
    drag.element_id = e->id;
    drag.start_pointer_x = press.x;
    drag.start_pointer_y = press.y;
    drag.start_x = e->frame.origin.x;
    drag.start_y = e->frame.origin.y;
    drag.start_width = e->frame.size.width;
    drag.start_height = e->frame.size.height;
    push_undo(ws);
    canvas.drag = drag;
}

void canvas_drag_step(Workspace& ws, CanvasState& canvas, const CanvasView& view, ImVec2 pointer) {
    CanvasDrag& drag = canvas.drag;
    if (drag.kind == CanvasDrag::Kind::Idle) return;
    ComicPage* page = ws.current_page();
    // Looked up by id at each step, because the element may have gone or the page changed since
    // the drag began.
    ComicElement* e = ws.find_on_current_page(drag.element_id);
    if (!page || !e) return;
    // Screen distance to page distance: 85 pixels at zoom 0.85 are 100 page points.
    const CanvasPoint d{double((pointer.x - drag.start_pointer_x) / view.zoom),
                        double((pointer.y - drag.start_pointer_y) / view.zoom)};
    const CanvasPoint p = screen_to_page(view.origin, pointer, view.zoom);
    switch (drag.kind) {
        case CanvasDrag::Kind::Idle:
            return;
        case CanvasDrag::Kind::Move: {
            const double cx = drag.start_x + d.x, cy = drag.start_y + d.y;
            // Snapping starts from the unsnapped position, so the element comes free of a guide
            // once the pointer has moved far enough.
            SnapResult snap = snap_to_guides(*page, drag.element_id, cx, cy);
            e->frame.origin = {cx + snap.offset_x, cy + snap.offset_y};
            canvas.snap_guides_x = std::move(snap.guides_x);
            canvas.snap_guides_y = std::move(snap.guides_y);
            break;
        }
        case CanvasDrag::Kind::Resize: {
            const CanvasRect start{{drag.start_x, drag.start_y}, {drag.start_width, drag.start_height}};
            e->frame = resized_frame(drag.index, start, d);
            break;
        }
        case CanvasDrag::Kind::TailTip: {
            std::vector<ComicBalloonTail> tails = effective_balloon_tails(*e);
            // The list may have changed under the drag (an undo, an inspector edit): end it.
            if (drag.index >= tails.size()) {
                // Resets the drag that the local reference names, so it must not be read
                // afterwards. The return also skips marking the page changed.
                canvas_drag_end(canvas);
                return;
            }
            tails[drag.index].tip = tail_tip_at(*e, p);
            // Stores the whole effective list, not just the moved tail, so the drag's index still
            // fits at the next step.
            e->balloonTails = std::move(tails);
            break;
        }
        case CanvasDrag::Kind::CornerPoint: {
            std::vector<CanvasPoint>& points = freeform_points_or_unit_square(*e);
            if (drag.index >= points.size()) {
                canvas_drag_end(canvas);
                return;
            }
            points[drag.index] = corner_point_at(*e, p);
            break;
        }
    }
    mark_page_changed(ws);
}

void canvas_drag_end(CanvasState& canvas) {
    // Also called when canvas_drag_start took hold of nothing; resetting an Idle drag changes
    // nothing. The guides are cleared as well, since canvas_ui hands both lists to painting every
    // frame.
    canvas.drag = CanvasDrag{};
    canvas.snap_guides_x.clear();
    canvas.snap_guides_y.clear();
}

void canvas_click(Workspace& ws, const CanvasView& view, ImVec2 pointer) {
    ComicElement* e = element_under(ws, view, pointer);
    if (!e) {
        ws.selection.inline_edit.reset();
        ws.selection.corner_edit = false;
        ws.selection.clear_selection();
        return;
    }
    // Clicking the element being edited keeps its text field open; clicking another one ends the
    // editing.
    if (ws.selection.inline_edit != e->id) ws.selection.inline_edit.reset();
    ws.selection.select(e->id);
}

}  // namespace vantrelo
