// Small pieces the dialog windows share: palette colours for the painter, a
// row of tabs, the spaced separator under it.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <span>

#include "editor/look/labels.h"

#include "vantrelo/model.h"

namespace vantrelo {

// A palette colour as the toolkit's painter takes it.
ImU32 to_imu32(RgbaColor colour);

// One tab of a filter row: its label, the widget's id, its name for the layout
// probe and the filter value it selects.
struct FilterTab {
    LabelPair label;
    const char* id;
    const char* probe;
    std::uint8_t value;
};

// The tabs side by side, each a selectable as wide as its text and shown
// selected when `selected` holds its value; a click sets `selected`.
void filter_tab_row(bool chinese, std::span<const FilterTab> tabs, std::uint8_t& selected);

// Cells per row of a grid: one per `pitch` points of the width, at least `at_least`.
int grid_columns(float available_width, float pitch, int at_least);

// A separator with `spacing` points above and below it together.
void spaced_separator(float spacing);

}  // namespace vantrelo
