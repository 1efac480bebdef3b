/*
 * Turns frames, tails and freeform points into the screen positions that hit testing compares with
 * the pointer, and works out which part of a photo a frame shows. Frame outlines arrive in screen
 * coordinates and share one rotation routine, while tails and freeform points start as fractions
 * of the element's frame and go through page_to_screen. handle_at_point stores the handle indexes
 * given out here in the drag, so the order of the handle lists must not change.
 */
#include "editor/canvas/geometry.h"

#include <algorithm>
#include <cmath>

namespace vantrelo {

std::vector<ImVec2> rotate_points_about(std::vector<ImVec2> points, ImVec2 c, float s, float k) {
    for (ImVec2& p : points) {
        const float dx = p.x - c.x, dy = p.y - c.y;
        // With y pointing down, a quarter turn (s = 1, k = 0) takes a point 10 right of c to 10
        // below it.
        p = ImVec2(k * dx - s * dy + c.x, k * dy + s * dx + c.y);
    }
    return points;
}

std::vector<ImVec2> rotated_frame_corners(const ScreenRect& r, float degrees) {
    const float a = degrees * kDegreesToRadians;
    return rotate_points_about({r.min, ImVec2(r.max.x, r.min.y), r.max, ImVec2(r.min.x, r.max.y)}, r.center(),
                               std::sin(a), std::cos(a));
}

std::vector<ImVec2> rounded_rect_outline(const ScreenRect& r, float radius, float degrees) {
    if (radius <= 0.5f) return rotated_frame_corners(r, degrees);
    const float a = degrees * kDegreesToRadians;
    const float s = std::sin(a), k = std::cos(a);
    const ImVec2 c = r.center();
    struct Arc {
        ImVec2 centre;
        float from, to;
    };
    // Angle -90 is up and 0 is right, so the walk starts at the top of the top-right arc and goes
    // clockwise. The straight sides get no points of their own: each runs from one arc's last
    // point to the next arc's first.
    const Arc arcs[4] = {{ImVec2(r.max.x - radius, r.min.y + radius), -90, 0},
                         {ImVec2(r.max.x - radius, r.max.y - radius), 0, 90},
                         {ImVec2(r.min.x + radius, r.max.y - radius), 90, 180},
                         {ImVec2(r.min.x + radius, r.min.y + radius), 180, 270}};
    std::vector<ImVec2> points;
    points.reserve(28);
    for (const Arc& arc : arcs) {
        for (int j = 0; j <= 6; ++j) {
            const float t = (arc.from + float(j) * (arc.to - arc.from) / 6.0f) * kDegreesToRadians;
            points.emplace_back(arc.centre.x + radius * std::cos(t), arc.centre.y + radius * std::sin(t));
        }
    }
    return rotate_points_about(std::move(points), c, s, k);
}

std::vector<ImVec2> resize_handle_points(const ScreenRect& f) {
    const ImVec2 c = f.center();
    return {f.min, ImVec2(c.x, f.min.y), ImVec2(f.max.x, f.min.y), ImVec2(f.max.x, c.y),
            f.max, ImVec2(c.x, f.max.y), ImVec2(f.min.x, f.max.y), ImVec2(f.min.x, c.y)};
}

std::vector<std::pair<std::size_t, ImVec2>> tail_tip_handles(const ComicElement& e, ImVec2 origin,
                                                             float zoom) {
    // The floor of 1 matches tail_tip_at, which turns a dragged position back into these
    // fractions.
    const double w = std::max(e.frame.size.width, 1.0), h = std::max(e.frame.size.height, 1.0);
    const double cx = e.frame.origin.x + w / 2, cy = e.frame.origin.y + h / 2;
    const double a = e.rotationDegrees * 0.017453292;
    const double sa = std::sin(a), ca = std::cos(a);
    std::vector<std::pair<std::size_t, ImVec2>> out;
    const std::vector<ComicBalloonTail> tails = effective_balloon_tails(e);
    for (std::size_t i = 0; i < tails.size(); ++i) {
        // A tail without a tip of its own hangs from the bottom edge: anchor 0.5 and length 0.3
        // give (0.5, 1.3), which in an unrotated frame 100 high lies 30 below it.
        const CanvasPoint tip = tails[i].tip.value_or(CanvasPoint{tails[i].anchor, 1 + tails[i].length});
        const double d = (tip.x - 0.5) * w, f = (tip.y - 0.5) * h;
        out.emplace_back(i, page_to_screen(origin, d * ca - f * sa + cx, f * ca + d * sa + cy, zoom));
    }
    return out;
}

std::vector<std::pair<std::size_t, ImVec2>> freeform_handle_points(const ComicElement& e, ImVec2 origin,
                                                                   float zoom) {
    // Same corner order as in freeform_points_or_unit_square, so an index picked here names the
    // same corner once the points are stored.
    static const std::vector<CanvasPoint> unit_square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<CanvasPoint>& points = e.freeformPoints ? *e.freeformPoints : unit_square;
    std::vector<std::pair<std::size_t, ImVec2>> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        out.emplace_back(i, page_to_screen(origin, e.frame.origin.x + points[i].x * e.frame.size.width,
                                           e.frame.origin.y + points[i].y * e.frame.size.height, zoom));
    }
    return out;
}

PhotoWindow photo_visible_part(const ComicElement& e, ImVec2 frame_size, std::uint32_t tw, std::uint32_t th) {
    if (tw == 0 || th == 0) return {};
    const float W = frame_size.x, H = frame_size.y;
    ImVec2 extent(1, 1);
    if (e.imageContentMode != ImageContentMode::Fit) {
        const float A = W / std::max(H, 1.0f);
        const float T = float(tw) / float(th);
        // A frame narrower than the photo shows its full height and part of its width: 100 x 100
        // on a 200 x 100 texture has A = 1 and T = 2, so half the width.
        extent = A < T ? ImVec2(A / T, 1) : ImVec2(1, T / A);
    }
    const float s = e.imageScale ? std::max(float(*e.imageScale), 0.2f) : 1.0f;
    // Scale 2 shrinks that window to (0.25, 0.5); the cap at 1 keeps it within the texture when
    // the scale is below 1.
    const ImVec2 K(std::min(extent.x / s, 1.0f), std::min(extent.y / s, 1.0f));
    const float ox = float(e.imageOffsetX.value_or(0)), oy = float(e.imageOffsetY.value_or(0));
    // Centred, then shifted against the offset, so a positive offset moves the photo right or
    // down: in that frame an x offset of 10 takes the start from 0.375 to 0.35.
    ImVec2 N(0.5f * (1 - K.x) - ox / std::max(W, 1.0f) * K.x,
             0.5f * (1 - K.y) - oy / std::max(H, 1.0f) * K.y);
    // Clamp maps NaN (a broken offset) to the start.
    N.x = N.x > 0 ? std::min(N.x, 1 - K.x) : 0;
    // An axis shown in full has a size of 1, which leaves 0 as the only start, so an offset has no
    // effect there.
    N.y = N.y > 0 ? std::min(N.y, 1 - K.y) : 0;
    return {N, K};
}

}  // namespace vantrelo
