/*
 * Draws shared dialog pieces straight into the current window; the tab row writes the clicked
 * value into the caller's state, and the grid helper turns a width into a column count.
 */
#include "editor/windows/dialog_parts.h"

#include <algorithm>

#include "editor/layout_probe.h"
#include "editor/look/filled_button.h"
#include "editor/windows/label_id.h"

namespace vantrelo {

ImU32 to_imu32(RgbaColor colour) {
    return ImGui::ColorConvertFloat4ToU32(to_imvec4(colour));
}

void filter_tab_row(bool chinese, std::span<const FilterTab> tabs, std::uint8_t& selected) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const FilterTab& tab = tabs[i];
        const std::string label = label_with_id(chinese, tab.label, tab.id);
        // Measures only the text before "##"; the hidden id would otherwise widen the tab. The
        // explicit size also keeps the selectable from filling the row.
        if (ImGui::Selectable(label.c_str(), selected == tab.value, 0,
                              ImGui::CalcTextSize(label.c_str(), nullptr, true)))
            selected = tab.value;
        probe_item(tab.probe);
    }
}

int grid_columns(float available_width, float pitch, int at_least) {
    // Partial cells are dropped: 350 / 168 gives 2.
    return std::max(at_least, static_cast<int>(available_width / pitch));
}

void spaced_separator(float spacing) {
    ImGui::Dummy(ImVec2(0.0f, spacing * 0.5f));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.0f, spacing * 0.5f));
}

}  // namespace vantrelo
