/*
 * Draws a button from one fill colour, deriving the hovered and held shades from it and overriding
 * the theme for that button alone.
 */
#include "editor/look/filled_button.h"

#include <algorithm>

namespace vantrelo {

namespace {

// Shifts red, green and blue by the same step and keeps alpha; 0.97 + 0.08 stops at 1.
ImVec4 shade(ImVec4 c, float amount) {
    auto channel = [&](float v) { return std::clamp(v + amount, 0.0f, 1.0f); };
    return ImVec4(channel(c.x), channel(c.y), channel(c.z), c.w);
}

}  // namespace

ImVec4 to_imvec4(RgbaColor c) {
    return ImVec4(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f);
}

bool filled_button(const char* label, RgbaColor fill, RgbaColor text, ImVec2 size) {
    const ImVec4 base = to_imvec4(fill);
    ImGui::PushStyleColor(ImGuiCol_Button, base);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, shade(base, 0.08f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, shade(base, -0.08f));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(text));
    const bool clicked = ImGui::Button(label, size);
    // Must match the four pushes above, or the colours would carry over to later widgets.
    ImGui::PopStyleColor(4);
    return clicked;
}

}  // namespace vantrelo
