// A button filled with one of the palette's colours, in every state: the
// toolkit's three button colours (plain, hovered, held) are all pushed, so
// hovering never falls back to the theme's own fill.
#pragma once

#include <imgui.h>

#include "vantrelo/model.h"

namespace vantrelo {

ImVec4 to_imvec4(RgbaColor colour);

// `label` follows the toolkit's id rules (use "text###id" for texts that change).
bool filled_button(const char* label, RgbaColor fill, RgbaColor text, ImVec2 size = ImVec2(0, 0));

}  // namespace vantrelo
