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

// A separator with `spacing` points above and below it together.
void spaced_separator(float spacing);

}  // namespace vantrelo
