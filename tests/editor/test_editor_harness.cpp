// The headless editor runs whole frames: panels laid out, nothing uploaded
// before anything draws, and each test's editor its own.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include "editor/harness.h"

namespace vantrelo::testing {
namespace {

TEST(HeadlessEditorHarness, RunsFramesOverTheWholeLayout) {
    HeadlessEditor editor;
    editor.frames(3);
    ImGuiWindow* canvas = ImGui::FindWindowByName("##canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->Pos.x, 216.0f);
    EXPECT_FLOAT_EQ(canvas->Pos.y, 50.0f);
    EXPECT_FLOAT_EQ(canvas->Size.x, 1440.0f - 216.0f - 282.0f);
    EXPECT_FLOAT_EQ(canvas->Size.y, 900.0f - 50.0f - 28.0f - 58.0f);
}

TEST(HeadlessEditorHarness, ShelfHiddenGivesTheCanvasItsHeight) {
    HeadlessEditor editor;
    editor.app().panels.show_shelf = false;
    editor.frames(2);
    ImGuiWindow* canvas = ImGui::FindWindowByName("##canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->Size.y, 900.0f - 50.0f - 28.0f);
    EXPECT_EQ(ImGui::FindWindowByName("##shelf"), nullptr);
}

}  // namespace
}  // namespace vantrelo::testing
