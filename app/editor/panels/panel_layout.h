// The six panels around and under the canvas, and the widths the user gave
// the two side panels.
#pragma once

namespace vantrelo {

inline constexpr float kTopBarHeight = 50.0f;
inline constexpr float kStatusBarHeight = 28.0f;
inline constexpr float kShelfHeight = 58.0f;
inline constexpr float kLeftPanelWidth = 216.0f, kLeftPanelMin = 180.0f, kLeftPanelMax = 260.0f;
inline constexpr float kRightPanelWidth = 282.0f, kRightPanelMin = 250.0f, kRightPanelMax = 316.0f;

struct PanelLayoutState {
    bool show_shelf = true;
    float left_width = kLeftPanelWidth;
    float right_width = kRightPanelWidth;
};

struct EditorApp;
namespace platform {
class Frame;
}
// Lays out the panels in their order and draws each one's content.
void panels_ui(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
