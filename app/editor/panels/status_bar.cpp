// The status bar: page and zoom, the zoom controls and the status message.
#include <fmt/core.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/look/labels.h"
#include "editor/panels/bar_row.h"
#include "editor/panels/bars.h"
#include "editor/panels/status_line.h"

namespace vantrelo {

namespace {

// Shared by the slider and both buttons, so none can leave 25% to 250%: at 2.45 the plus button
// stops at 2.5, not 2.55.
constexpr float kZoomMin = 0.25f, kZoomMax = 2.5f, kZoomStep = 0.1f;
constexpr float kZoomSliderWidth = 140.0f;
constexpr float kMessageSpacing = 6.0f;
// Each frame that shows a message asks for another after this time, so the message disappears
// about a quarter of a second late at worst, and then the requests stop.
constexpr auto kMessageRepaint = std::chrono::milliseconds(250);

}  // namespace

// current_page counts from 0. Rounding matters because a float zoom of 0.29 is stored slightly
// below that, and cutting off the decimals would show 28%.
std::string page_zoom_label(bool chinese, std::size_t current_page, std::size_t page_count, float zoom) {
    return fmt::format("{} {}/{} · {}%", tr(chinese, {"Page", "第"}), current_page + 1, page_count,
                       long(std::lround(double(zoom) * 100.0)));
}

// The returned view points into the status text, so it must be used before the status is replaced
// or cleared.
std::optional<std::string_view> visible_status(const std::optional<StatusMessage>& status,
                                               SteadyInstant now) {
    if (!status || now - status->set_at >= kStatusShowTime) return std::nullopt;
    return std::string_view(status->text);
}

void status_bar_ui(EditorApp& app, platform::Frame& frame) {
    const bool zh = app.shell.labels_chinese;
    float& zoom = app.canvas.zoom;
    begin_bar_row();

    // Built before the controls below run, so a zoom changed by them shows in the percentage from
    // the next frame.
    const std::string label =
        page_zoom_label(zh, app.selection.current_page, app.document.project.pages.size(), zoom);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label.c_str());
    probe_item("status.page");
    next_in_row();
    if (ImGui::Button("-###zoom_out")) zoom = std::clamp(zoom - kZoomStep, kZoomMin, kZoomMax);
    probe_item("status.zoom_out");
    next_in_row();
    ImGui::SetNextItemWidth(kZoomSliderWidth);
    // Without AlwaysClamp, a number typed into the slider after Ctrl+click could leave the range.
    ImGui::SliderFloat("##zoom", &zoom, kZoomMin, kZoomMax, "%.2f", ImGuiSliderFlags_AlwaysClamp);
    probe_item("status.zoom");
    next_in_row();
    if (ImGui::Button("+###zoom_in")) zoom = std::clamp(zoom + kZoomStep, kZoomMin, kZoomMax);
    probe_item("status.zoom_in");

    if (const auto message = visible_status(app.document.status, SteadyClock::now())) {
        row_separator(kMessageSpacing);
        strong_text(*message, to_imgui_color(app.appearance.palette.accent));
        probe_item("status.message");
        // The message goes on time even when nothing else happens.
        frame.request_repaint_after(kMessageRepaint);
    }
}

}  // namespace vantrelo
