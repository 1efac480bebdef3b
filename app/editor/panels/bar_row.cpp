/*
 * Places and draws controls on one ImGui line. `begin_bar_row` sets the vertical start, and
 * `next_in_row` or `row_separator` then continues the line before the next control. The two
 * strong-text functions get their weight from a second pass shifted by `kStrongOffset`. All
 * drawing and placement goes to the current window.
 */
#include "editor/panels/bar_row.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>

namespace vantrelo {

namespace {

constexpr float kStrongOffset = 0.6f;

}  // namespace

void begin_bar_row() {
    const float row = ImGui::GetFrameHeight();
    // A 40-high window with a 24-high frame starts at 8; a window lower than the frame is held at
    // 0.
    ImGui::SetCursorPosY(std::max(0.0f, (ImGui::GetWindowHeight() - row) * 0.5f));
}

void next_in_row(float spacing) {
    ImGui::SameLine(0.0f, spacing);
}

void row_separator(float spacing) {
    ImGui::SameLine(0.0f, spacing);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float height = ImGui::GetFrameHeight();
    // Draw-list calls do not move the layout cursor, so the line is centred in the 1-wide dummy
    // below, which reserves its space.
    ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x + 0.5f, at.y), ImVec2(at.x + 0.5f, at.y + height),
                                        ImGui::GetColorU32(ImGuiCol_Separator));
    ImGui::Dummy(ImVec2(1.0f, height));
    ImGui::SameLine(0.0f, spacing);
}

ImU32 to_imgui_color(RgbaColor color) {
    return IM_COL32(color.r, color.g, color.b, color.a);
}

void strong_text(std::string_view text, ImU32 color, ImFont* font, float size) {
    if (!font) font = ImGui::GetFont();
    if (size <= 0.0f) size = ImGui::GetFontSize();
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    const float frame = ImGui::GetFrameHeight();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 text_at(at.x, at.y + std::max(0.0f, (frame - extent.y) * 0.5f));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddText(font, size, text_at, color, begin, end);
    draw->AddText(font, size, ImVec2(text_at.x + kStrongOffset, text_at.y), color, begin, end);
    // Reserves the drawn area, second pass included, so that a following `SameLine` starts after
    // the text.
    ImGui::Dummy(ImVec2(extent.x + kStrongOffset, std::max(frame, extent.y)));
}

bool strong_button(const char* label, ImU32 fill, ImU32 text_color) {
    // Leaves the "##" or "###" id part out of the measuring and the second pass.
    const char* shown_end = ImGui::FindRenderedTextEnd(label);
    // One fill for all three states; the hover cue is the translucent rectangle drawn at the end.
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
    ImGui::PushStyleColor(ImGuiCol_Text, text_color);
    const bool clicked = ImGui::Button(label);
    ImGui::PopStyleColor(4);
    // The same text once more, a little to the right: the button's label reads bold.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const ImVec2 extent = ImGui::CalcTextSize(label, shown_end);
    const ImVec2 at(min.x + (max.x - min.x - extent.x) * 0.5f + kStrongOffset,
                    min.y + (max.y - min.y - extent.y) * 0.5f);
    ImGui::GetWindowDrawList()->AddText(at, text_color, label, shown_end);
    if (ImGui::IsItemHovered()) {
        ImGui::GetWindowDrawList()->AddRectFilled(min, max, IM_COL32(255, 255, 255, 24),
                                                  ImGui::GetStyle().FrameRounding);
    }
    return clicked;
}

const char* with_id(std::string_view text, const char* id) {
    // Shared by every call: the returned pointer holds only until the next one, so use it before
    // asking for another label.
    static std::string buffer;
    buffer.assign(text);
    buffer += "###";
    buffer += id;
    return buffer.c_str();
}

}  // namespace vantrelo
