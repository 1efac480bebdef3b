// The six panels: their strips, and the side panels resized from their inner edge only.
#include <gtest/gtest.h>
#include <imgui.h>

#include "editor/harness.h"
#include "editor/layout_probe.h"

namespace vantrelo {
namespace {

using testing::HeadlessEditor;

class Panels : public ::testing::Test {
  protected:
    // The probe is enabled before the first frames run, so their layout is already recorded when a
    // test asks for a rectangle.
    void SetUp() override {
        enable_layout_probe(std::nullopt);
        editor.frames(3);
    }
    // A missing rectangle fails the test but yields an empty one, so the remaining checks still
    // run. A test that expects a strip to be absent calls probed_rect directly.
    ProbedRect rect(const char* name) {
        auto r = probed_rect(name);
        EXPECT_TRUE(r) << name;
        return r.value_or(ProbedRect{});
    }
    // The pointer gets a frame over the start point before the press, so the interface sees it
    // there first. The move then takes four equal steps with the button held: a 20 pixel drag
    // passes 5, 10, 15 and 20.
    void drag(ImVec2 from, ImVec2 to) {
        editor.move_mouse(from);
        editor.frame();
        editor.press_mouse();
        editor.frame();
        for (int i = 1; i <= 4; ++i) {
            editor.move_mouse(
                ImVec2(from.x + (to.x - from.x) * float(i) / 4, from.y + (to.y - from.y) * float(i) / 4));
            editor.frame();
        }
        editor.release_mouse();
        editor.frames(2);
    }

    HeadlessEditor editor;
};

TEST_F(Panels, StripsHaveTheirSizes) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
    };
    // The strips tile a 1440 x 900 window. The inspector is 1440 - 1158 = 282 wide, and the canvas
    // ends at 814, where the 58 pixel shelf begins.
    const Case cases[] = {
        {"top_bar", 0, 0, 1440, 50},        {"page_list", 0, 50, 216, 900},
        {"inspector", 1158, 50, 1440, 900}, {"status_bar", 216, 872, 1158, 900},
        {"shelf", 216, 814, 1158, 872},     {"canvas", 216, 50, 1158, 814},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbedRect r = rect(c.name);
        EXPECT_FLOAT_EQ(r.min.x, c.x0);
        EXPECT_FLOAT_EQ(r.min.y, c.y0);
        EXPECT_FLOAT_EQ(r.max.x, c.x1);
        EXPECT_FLOAT_EQ(r.max.y, c.y1);
    }
    editor.app().panels.show_shelf = false;
    editor.frames(2);
    EXPECT_FALSE(probed_rect("shelf"));
    EXPECT_FLOAT_EQ(rect("canvas").max.y, 872);
}

TEST_F(Panels, SidePanelsResizeFromTheirInnerEdgeWithinBounds) {
    const ImVec2 left_edge = rect("left_edge").centre();
    drag(left_edge, ImVec2(left_edge.x + 20, left_edge.y));
    EXPECT_FLOAT_EQ(editor.app().panels.left_width, 236);
    // The edge is probed again because the last drag moved it, while the target still counts from
    // the first position. That asks for about 216 + 200 = 416, which is held to 260.
    drag(rect("left_edge").centre(), ImVec2(left_edge.x + 200, left_edge.y));
    EXPECT_FLOAT_EQ(editor.app().panels.left_width, 260);
    drag(rect("left_edge").centre(), ImVec2(left_edge.x - 200, left_edge.y));
    EXPECT_FLOAT_EQ(editor.app().panels.left_width, 180);

    const ImVec2 right_edge = rect("right_edge").centre();
    // This panel grows to the left, so the sign flips: 20 pixels left turns 282 into 302.
    drag(right_edge, ImVec2(right_edge.x - 20, right_edge.y));
    EXPECT_FLOAT_EQ(editor.app().panels.right_width, 302);
    drag(rect("right_edge").centre(), ImVec2(right_edge.x + 200, right_edge.y));
    EXPECT_FLOAT_EQ(editor.app().panels.right_width, 250);
    EXPECT_FLOAT_EQ(rect("inspector").min.x, 1440 - 250);
}

TEST_F(Panels, OuterEdgesAndCornersDoNotResize) {
    struct Case {
        const char* name;
        ImVec2 from, to;
    };
    const Case cases[] = {
        {"left panel's bottom-left corner", ImVec2(1, 898), ImVec2(40, 860)},
        {"left panel's outer edge", ImVec2(1, 400), ImVec2(40, 400)},
        {"right panel's outer edge", ImVec2(1439, 400), ImVec2(1400, 400)},
        {"right panel's bottom-right corner", ImVec2(1438, 898), ImVec2(1400, 860)},
        {"left panel's top edge", ImVec2(100, 51), ImVec2(100, 90)},
        {"status bar's top edge", ImVec2(600, 872), ImVec2(600, 820)},
    };
    // The cases share one editor with no reset, so a resize in one would also fail those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(c.from, c.to);
        EXPECT_FLOAT_EQ(editor.app().panels.left_width, 216);
        EXPECT_FLOAT_EQ(editor.app().panels.right_width, 282);
        EXPECT_FLOAT_EQ(rect("status_bar").min.y, 872);
        EXPECT_FLOAT_EQ(rect("page_list").max.y, 900);
    }
}

}  // namespace
}  // namespace vantrelo
