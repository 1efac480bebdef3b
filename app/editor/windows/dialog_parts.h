// Small pieces the dialog windows share: palette colours for the painter, a
// row of tabs, the spaced separator under it.
#pragma once

#include <imgui.h>

#include <string>

#include "vantrelo/model.h"

namespace vantrelo {

// A palette colour as the toolkit's painter takes it.
ImU32 to_imu32(RgbaColor colour);

// One tab of a row: a selectable as wide as its text, so the tabs sit side by side.
bool tab(const std::string& label, bool selected);

// Cells per row of a grid: one per `pitch` points of the width, at least `at_least`.
int grid_columns(float available_width, float pitch, int at_least);

// A separator with `spacing` points above and below it together.
void spaced_separator(float spacing);

}  // namespace vantrelo
