// The six panels, each taking its strip from what the earlier ones left: top
// bar, left and right side panels at full height below it, status bar and
// shelf between the side panels, and the canvas in what remains.
#include "editor/panels/panel_layout.h"

#include <imgui.h>
#include <imgui_internal.h>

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

// A side panel at its width; the toolkit's own resizing is off (it would
// offer every edge and corner), the panel's inner edge has a splitter instead.
template <typename Content>
void side_panel(const char* id, float x, float top, float width, float height, Content&& content) {
    place(ImVec2(x, top), ImVec2(width, height));
    ImGui::Begin(id, nullptr, kPanelFlags | ImGuiWindowFlags_NoResize);
    content();
    probe_rect(id + 2, ImVec2(x, top), ImVec2(x + width, top + height));
    ImGui::End();
}

constexpr float kSplitterWidth = 6.0f;

// The inner edge of a side panel at `edge_x`: dragging it changes the width
// within its bounds; `grows_right` when a drag to the right widens the panel.
float edge_splitter(const char* id, float edge_x, float top, float height, float width, float min_width,
                    float max_width, bool grows_right) {
    place(ImVec2(edge_x - kSplitterWidth * 0.5f, top), ImVec2(kSplitterWidth, height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::Begin(id, nullptr,
                 kFixedPanelFlags | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing);
    // A window that never comes forward on a click is made behind all others;
    // the edge must lie over the panels beside it (though under the dialogs that open later).
    if (ImGui::IsWindowAppearing()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::InvisibleButton("##edge", ImVec2(kSplitterWidth, height));
    probe_item(id + 2);
    const bool hovered = ImGui::IsItemHovered();
    const bool active = ImGui::IsItemActive();
    if (active) {
        const float dx = ImGui::GetIO().MouseDelta.x;
        width = std::clamp(width + (grows_right ? dx : -dx), min_width, max_width);
    }
    if (hovered || active) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
        const ImVec2 min = ImGui::GetItemRectMin();
        const float x = min.x + kSplitterWidth * 0.5f;
        ImGui::GetWindowDrawList()->AddLine(ImVec2(x, min.y), ImVec2(x, min.y + height),
                                            ImGui::GetColorU32(ImGuiCol_SeparatorActive), 2.0f);
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    return width;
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
    const float left = app.panels.left_width;
    side_panel("##page_list", origin.x, top, left, below_top, [&] { page_list_ui(app); });
    const float right = app.panels.right_width;
    const float right_x = origin.x + width - right;
    side_panel("##inspector", right_x, top, right, below_top, [&] { inspector_ui(app, frame); });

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

    // The side panels' inner edges, over the panels beside them; the new widths show from the next frame.
    app.panels.left_width = edge_splitter("##left_edge", origin.x + left, top, below_top, left, kLeftPanelMin,
                                          kLeftPanelMax, true);
    app.panels.right_width =
        edge_splitter("##right_edge", right_x, top, below_top, right, kRightPanelMin, kRightPanelMax, false);

    ImGui::PopStyleVar();
}

}  // namespace vantrelo
