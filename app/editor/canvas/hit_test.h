// What lies under the pointer: the top-most element, or a handle of the
// selected one. Pure functions over the page.
#pragma once

#include <optional>

#include "editor/canvas/canvas_state.h"
#include "editor/canvas/viewport.h"

namespace vantrelo {

// Whether a page point lies in the element's frame, turned with the element (edges included).
bool element_contains(const ComicElement& element, CanvasPoint p);
// The index of the top-most element containing the screen point, locked ones included.
std::optional<std::size_t> element_at_point(const ComicPage& page, ImVec2 origin, float zoom, ImVec2 pointer);

inline constexpr float kTailTipRadius = 11.0f;
inline constexpr float kCornerPointRadius = 11.0f;
inline constexpr float kResizeHandleRadius = 10.0f;

// The handle of the selected, unlocked element under the pointer, tried tail
// tips first, then corner points (while corner editing a panel), then the
// eight resize handles; the drag it starts, with its start values filled in.
std::optional<CanvasDrag> handle_at_point(const ComicElement& element, bool corner_edit, ImVec2 origin,
                                          float zoom, ImVec2 pointer);

}  // namespace vantrelo
