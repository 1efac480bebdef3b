#include "editor/windows/dialog_parts.h"

#include <algorithm>

#include "editor/look/filled_button.h"

namespace vantrelo {

ImU32 to_imu32(RgbaColor colour) {
    return ImGui::ColorConvertFloat4ToU32(to_imvec4(colour));
}

bool tab(const std::string& label, bool selected) {
    return ImGui::Selectable(label.c_str(), selected, 0, ImGui::CalcTextSize(label.c_str(), nullptr, true));
}

int grid_columns(float available_width, float pitch, int at_least) {
    return std::max(at_least, static_cast<int>(available_width / pitch));
}

void spaced_separator(float spacing) {
    ImGui::Dummy(ImVec2(0.0f, spacing * 0.5f));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.0f, spacing * 0.5f));
}

}  // namespace vantrelo
