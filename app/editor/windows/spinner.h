// A small busy indicator: an arc turning with the toolkit's clock.
#pragma once

#include <imgui.h>

namespace vantrelo {

// Takes a square of 2 x `radius` in the layout; the frame that shows it must
// keep asking for repaints for it to turn.
void spinner(float radius, float thickness, ImU32 colour);

}  // namespace vantrelo
