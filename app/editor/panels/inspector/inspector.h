// The inspector in the right panel: the selected element, or the page
// settings when nothing is selected. Its controls edit the document in place;
// the panel keeps the document as it was at the frame's start and makes it
// the undo entry when, and only when, a control changed something.
#pragma once

#include <cstdint>
#include <vector>

#include "vantrelo/model.h"

namespace vantrelo {

struct EditorApp;
struct Workspace;
namespace platform {
class Frame;
}
void inspector_panel_ui(EditorApp& app, platform::Frame& frame);

// The stacking request: one undo entry, then the element moves `step` places
// up (positive) or down the page's order, clamped to the ends. Moving nowhere
// keeps the entry but records no change.
void move_in_stacking_order(Workspace& ws, const Uuid& element_id, std::int32_t step);
// The delete request: one undo entry, every element with the id leaves the
// current page, the selection clears and the change is recorded. The lock
// guards the canvas only, so a locked element goes too.
void delete_from_current_page(Workspace& ws, const Uuid& element_id);

}  // namespace vantrelo
