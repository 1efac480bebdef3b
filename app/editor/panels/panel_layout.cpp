// The six panels, each taking its strip from what the earlier ones left: top
// bar, left and right side panels at full height below it, status bar and
// shelf between the side panels, and the canvas in what remains.
#include "editor/panels/panel_layout.h"

#include <imgui.h>

#include <algorithm>

#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/panels/bars.h"
#include "editor/panels/inspector/inspector.h"
#include "editor/panels/page_list.h"

namespace vantrelo {

namespace {

// Pinned, untitled, never raised over an open window by a click.
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus;
constexpr ImGuiWindowFlags kFixedPanelFlags = kPanelFlags | ImGuiWindowFlags_NoResize |
                                              ImGuiWindowFlags_NoScrollbar |
                                              ImGuiWindowFlags_NoScrollWithMouse;

void place(ImVec2 pos, ImVec2 size) {
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
}

// A side panel the user widens or narrows from its inner edge; returns its width after this frame.
template <typename Content>
float side_panel(const char* id, float x, float top, float width, float min_width, float max_width,
                 float height, Content&& content) {
    ImGui::SetNextWindowPos(ImVec2(x, top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(min_width, height), ImVec2(max_width, height));
    ImGui::Begin(id, nullptr, kPanelFlags);
    content();
    probe_rect(id + 2, ImGui::GetWindowPos(),
               ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowWidth(), ImGui::GetWindowPos().y + height));
    const float new_width = ImGui::GetWindowWidth();
    ImGui::End();
    return std::clamp(new_width, min_width, max_width);
}

}  // namespace

void panels_ui(EditorApp& app, platform::Frame& frame) {
    app.shell.labels_chinese = app.chinese_ui;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 origin = viewport->WorkPos;
    const float width = viewport->WorkSize.x;
    const float height = viewport->WorkSize.y;
    const float below_top = std::max(0.0f, height - kTopBarHeight);

    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);

    // 1. Top bar, with its separator line below.
    place(origin, ImVec2(width, kTopBarHeight));
    ImGui::Begin("##top_bar", nullptr, kFixedPanelFlags);
    top_bar_ui(app, frame);
    probe_rect("top_bar", origin, ImVec2(origin.x + width, origin.y + kTopBarHeight));
    {
        const float y = origin.y + kTopBarHeight - 0.5f;
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw->PushClipRectFullScreen();
        draw->AddLine(ImVec2(origin.x, y), ImVec2(origin.x + width, y),
                      ImGui::GetColorU32(ImGuiCol_Separator));
        draw->PopClipRect();
    }
    ImGui::End();

    // 2, 3. Side panels; the left one's width first, the right one takes its own from what is left.
    const float top = origin.y + kTopBarHeight;
    app.panels.left_width = side_panel("##page_list", origin.x, top, app.panels.left_width, kLeftPanelMin,
                                       kLeftPanelMax, below_top, [&] { page_list_ui(app); });
    const float left = app.panels.left_width;
    // The right panel's inner edge is its left one: a narrower size moves it right.
    const float right_x = origin.x + width - app.panels.right_width;
    app.panels.right_width = side_panel("##inspector", right_x, top, app.panels.right_width, kRightPanelMin,
                                        kRightPanelMax, below_top, [&] { inspector_panel_ui(app, frame); });
    const float right = app.panels.right_width;

    // 4, 5. Status bar at the bottom edge, shelf above it, both between the side panels.
    const float middle_x = origin.x + left;
    const float middle_width = std::max(0.0f, width - left - right);
    const float bottom = origin.y + height;
    place(ImVec2(middle_x, bottom - kStatusBarHeight), ImVec2(middle_width, kStatusBarHeight));
    ImGui::Begin("##status_bar", nullptr, kFixedPanelFlags);
    status_bar_ui(app, frame);
    probe_rect("status_bar", ImGui::GetWindowPos(), ImVec2(middle_x + middle_width, bottom));
    ImGui::End();
    float canvas_bottom = bottom - kStatusBarHeight;
    if (app.panels.show_shelf) {
        canvas_bottom -= kShelfHeight;
        place(ImVec2(middle_x, canvas_bottom), ImVec2(middle_width, kShelfHeight));
        ImGui::Begin("##shelf", nullptr, kFixedPanelFlags);
        shelf_bar_ui(app);
        probe_rect("shelf", ImGui::GetWindowPos(),
                   ImVec2(middle_x + middle_width, canvas_bottom + kShelfHeight));
        ImGui::End();
    }

    // 6. The canvas: the whole rest, without padding.
    place(ImVec2(middle_x, top), ImVec2(middle_width, std::max(0.0f, canvas_bottom - top)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##canvas", nullptr, kFixedPanelFlags);
    canvas_ui(app, frame);
    probe_rect("canvas", ImGui::GetWindowPos(), ImVec2(middle_x + middle_width, canvas_bottom));
    ImGui::End();
    ImGui::PopStyleVar(2);

    ImGui::PopStyleVar();
}

}  // namespace vantrelo
