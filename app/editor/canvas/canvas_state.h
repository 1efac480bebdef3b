// The canvas's own state: the view of the page and the drag in progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <imgui.h>

#include "vantrelo/model.h"

namespace vantrelo {

// The pointer drag in progress on the canvas; one variant at a time.
struct CanvasDrag {
    enum class Kind : std::uint8_t { Idle, Move, Resize, TailTip, CornerPoint };
    Kind kind = Kind::Idle;
    Uuid element_id;
    // Resize: handle 0..7 from the top-left clockwise; TailTip: tail; CornerPoint: point.
    std::size_t index = 0;
    // Move and Resize: the pointer at the start (screen points).
    float start_pointer_x = 0, start_pointer_y = 0;
    // Move and Resize: the element's frame at the start (page points).
    double start_x = 0, start_y = 0, start_width = 0, start_height = 0;
};

struct CanvasState {
    float zoom = 0.85f;      // screen pixels per page point, 0.25..2.5
    ImVec2 pan{0.0f, 0.0f};  // canvas offset, screen pixels
    bool show_guides = true;
    CanvasDrag drag;
    std::vector<double> snap_guides_x;
    std::vector<double> snap_guides_y;

    // Each inline editing session gets a text field of its own: the toolkit
    // keeps a field's cursor and undo history under its id.
    std::uint64_t inline_session = 0;
    // The cursor goes to the end of the text once the new field is active.
    bool inline_cursor_pending = false;
    // The primary button's gesture on the canvas: pressed there, moved past the
    // drag threshold, or begun as a double-click (its release is no click).
    bool primary_pressed = false;
    bool primary_dragging = false;
    bool primary_double_clicked = false;
};

// The canvas in the central panel: page, elements, handles, and the pointer's edits.
struct EditorApp;
namespace platform {
class Frame;
}
void canvas_ui(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
