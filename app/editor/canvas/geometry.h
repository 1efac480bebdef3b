// Screen geometry of what the canvas draws over elements: rotated outlines,
// handle positions and the visible part of a photo. Pure functions.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "editor/canvas/viewport.h"
#include "vantrelo/model.h"

namespace vantrelo {

// Each point turned about `pivot` (clockwise on screen for a positive angle).
std::vector<ImVec2> rotate_points_about(std::vector<ImVec2> points, ImVec2 pivot, float sine, float cosine);
// The outline of a rounded rectangle turned about its centre: the four corners
// when the radius is at most 0.5, else 28 points, four arcs of 7.
std::vector<ImVec2> rounded_rect_outline(const ScreenRect& rect, float radius, float degrees);
// The four corners of the frame turned about its centre.
std::vector<ImVec2> rotated_frame_corners(const ScreenRect& rect, float degrees);

// The eight resize handle points of the unrotated frame, from the top-left clockwise.
std::vector<ImVec2> resize_handle_points(const ScreenRect& frame);

// The tips of the element's tails on screen, with their index in the tail list.
std::vector<std::pair<std::size_t, ImVec2>> tail_tip_handles(const ComicElement& element, ImVec2 origin,
                                                             float zoom);
// The element's freeform points (the unit square when it has none) on screen.
std::vector<std::pair<std::size_t, ImVec2>> freeform_handle_points(const ComicElement& element, ImVec2 origin,
                                                                   float zoom);

// The part of a photo texture a panel shows, in texture fractions.
struct PhotoWindow {
    ImVec2 start{0, 0};
    ImVec2 size{1, 1};
};
PhotoWindow photo_visible_part(const ComicElement& element, ImVec2 frame_size, std::uint32_t texture_width,
                               std::uint32_t texture_height);

}  // namespace vantrelo
