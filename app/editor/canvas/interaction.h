// The canvas's pointer gestures turned into edits of the document: a click
// selects, a double-click imports a photo or starts editing text in place, a
// drag moves, resizes, bends a tail or moves a corner point. Each gesture that
// changes the document pushes one undo copy at its start. No toolkit here: the
// canvas panel decides which gesture a frame holds and calls one of these.
#pragma once

#include "editor/canvas/canvas_state.h"
#include "editor/canvas/viewport.h"
#include "editor/document/file_dialogs.h"
#include "editor/document/workspace.h"

namespace vantrelo {

// Where the current page lies on screen this frame.
struct CanvasView {
    ImVec2 origin{0, 0};
    float zoom = 1;
};

inline constexpr double kMinimumResizeSide = 28.0;

// The frame after dragging resize handle 0..7 (top-left clockwise) by `d` page units.
CanvasRect resized_frame(std::size_t handle, const CanvasRect& start, CanvasPoint d);
// A tail tip under the page point `p`, in the element's unrotated fractions, clamped to -4..5.
CanvasPoint tail_tip_at(const ComicElement& element, CanvasPoint p);
// The element's freeform points, first set to the unit square when it has none.
std::vector<CanvasPoint>& freeform_points_or_unit_square(ComicElement& element);
// A freeform corner under the page point `p`, in fractions of the frame, clamped to -0.35..1.35.
CanvasPoint corner_point_at(const ComicElement& element, CanvasPoint p);

void canvas_double_click(Workspace& ws, CanvasState& canvas, FileDialogs& dialogs, const CanvasView& view,
                         ImVec2 pointer);
// `press` is where the primary button went down: the drag acts from there.
void canvas_drag_start(Workspace& ws, CanvasState& canvas, const CanvasView& view, ImVec2 press);
void canvas_drag_step(Workspace& ws, CanvasState& canvas, const CanvasView& view, ImVec2 pointer);
void canvas_drag_end(CanvasState& canvas);
void canvas_click(Workspace& ws, const CanvasView& view, ImVec2 pointer);

// Starts editing the element's text in place: one undo copy for the whole session.
void start_inline_edit(Workspace& ws, CanvasState& canvas, const Uuid& id);

}  // namespace vantrelo
