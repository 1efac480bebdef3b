// What the three bars share: one row of controls, vertically centred in the
// bar, with fixed gaps and strong (overdrawn) text.
#pragma once

#include <imgui.h>

#include <string_view>

#include "vantrelo/model.h"

namespace vantrelo {

// Starts the bar's row: the next control sits vertically centred.
void begin_bar_row();
// Puts the next control on the row, `spacing` points after the previous one (negative: the style's gap).
void next_in_row(float spacing = -1.0f);
// A separator between groups, with `spacing` points on either side.
void row_separator(float spacing);

ImU32 to_imgui_color(RgbaColor color);

// Text drawn twice, a fraction of a point apart, so it reads bolder than its neighbours.
void strong_text(std::string_view text, ImU32 color, ImFont* font = nullptr, float size = 0.0f);

// A button with `fill` behind strong text of `text_color`; `label` may end in "###id".
bool strong_button(const char* label, ImU32 fill, ImU32 text_color);

// The label's text in this frame's language with an id that stays the same in both.
const char* with_id(std::string_view text, const char* id);

}  // namespace vantrelo
