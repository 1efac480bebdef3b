/*
 * Reserves room in the layout, then paints a three-quarter arc over it whose starting angle comes
 * from the toolkit's clock, so no state is kept between frames.
 */
#include "editor/windows/spinner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrelo {

void spinner(float radius, float thickness, ImU32 colour) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float side = 2.0f * radius;
    // As tall as a line of text, so the label beside it stays centred.
    const float height = std::max(side, ImGui::GetTextLineHeight());
    ImGui::Dummy(ImVec2(side, height));
    const ImVec2 centre(origin.x + radius, origin.y + height * 0.5f);
    constexpr float kTurnsPerSecond = 1.2f;
    constexpr float kArc = 1.5f * std::numbers::pi_v<float>;
    // Only the fraction of the turn count matters: 1.25 s is 1.5 turns, so the arc starts at half
    // a circle.
    const float start = static_cast<float>(std::fmod(ImGui::GetTime() * kTurnsPerSecond, 1.0)) * 2.0f *
                        std::numbers::pi_v<float>;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Pulled in by half the stroke to keep its outer edge within the radius.
    draw->PathArcTo(centre, radius - thickness * 0.5f, start, start + kArc, 24);
    draw->PathStroke(colour, 0, thickness);
}

}  // namespace vantrelo
