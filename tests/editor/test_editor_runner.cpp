// The window runner's pieces that work without a window: the key queue and
// shortcuts, the screenshot's row order, and the commands a frame carries.
#include <gtest/gtest.h>
#include <imgui.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/runner.h"

namespace vantrelo::platform {
namespace {

// Exercises the runner's parts with hand-filled input instead of a window. Key codes and modifiers
// are translated, then key events go into a Frame, which counts presses, hands out shortcuts and
// collects the commands the editor gives during that frame. The shortcut test also needs a live
// ImGui frame, since a shortcut that is taken must vanish from the toolkit's view as well. The
// last tests turn a bottom-up pixel buffer into a top-first, opaque screenshot.
TEST(Keys, GlfwCodesMapBothWays) {
    struct Case {
        int glfw;
        Key key;
    };
    const Case cases[] = {
        {GLFW_KEY_A, Key::A},           {GLFW_KEY_D, Key::D},
        {GLFW_KEY_S, Key::S},           {GLFW_KEY_Z, Key::Z},
        {GLFW_KEY_LEFT, Key::Left},     {GLFW_KEY_DOWN, Key::Down},
        {GLFW_KEY_DELETE, Key::Delete}, {GLFW_KEY_BACKSPACE, Key::Backspace},
        {GLFW_KEY_ESCAPE, Key::Escape}, {GLFW_KEY_PAGE_DOWN, Key::PageDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glfw);
        EXPECT_EQ(key_from_glfw(c.glfw), c.key);
        EXPECT_EQ(glfw_from_key(c.key), c.glfw);
    }
    // Keys the editor does not look at, and the keypad's Enter as Enter.
    EXPECT_EQ(key_from_glfw(GLFW_KEY_F5), Key::Unknown);
    EXPECT_EQ(key_from_glfw(GLFW_KEY_1), Key::Unknown);
    EXPECT_EQ(key_from_glfw(GLFW_KEY_UNKNOWN), Key::Unknown);
    EXPECT_EQ(key_from_glfw(GLFW_KEY_KP_ENTER), Key::Enter);
}

TEST(Keys, Modifiers) {
    EXPECT_EQ(modifiers_from_glfw(0), Modifiers{});
    EXPECT_EQ(modifiers_from_glfw(GLFW_MOD_CONTROL | GLFW_MOD_SHIFT), (Modifiers{true, true, false, false}));
    // Caps Lock has no field of its own, so its bit must not change the result.
    EXPECT_EQ(modifiers_from_glfw(GLFW_MOD_ALT | GLFW_MOD_SUPER | GLFW_MOD_CAPS_LOCK),
              (Modifiers{false, false, true, true}));
}

// Builds one event of the queue; the defaults give a plain first press without Ctrl.
KeyEvent press(Key key, bool ctrl = false, bool repeat = false) {
    KeyEvent e;
    e.key = key;
    e.modifiers.ctrl = ctrl;
    e.repeat = repeat;
    return e;
}

TEST(FrameKeys, PressesAndAutoRepeatsCount) {
    FrameInput input;
    input.keys = {press(Key::Left), press(Key::Left, false, true), press(Key::Left, false, true),
                  press(Key::Right)};
    const Frame frame(input);
    EXPECT_EQ(frame.count_presses(Key::Left), 3);
    EXPECT_EQ(frame.count_presses(Key::Right), 1);
    EXPECT_EQ(frame.count_presses(Key::Up), 0);
    EXPECT_TRUE(frame.key_pressed(Key::Right));
    EXPECT_FALSE(frame.key_pressed(Key::Delete));
}

// A toolkit frame in which the Z key went down: widgets would see it pressed.
class ToolkitFrame : public ::testing::Test {
  protected:
    // The keys must be marked down before NewFrame, which works out from them what was pressed in
    // this frame. The font atlas has to be built first too, as NewFrame insists on it when no
    // renderer backend has done so. Without an ini file name, ImGui saves no window layout to
    // disk.
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(200, 100);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        io.Fonts->Build();
        io.KeysDown[GLFW_KEY_Z] = true;
        io.KeysDown[GLFW_KEY_Y] = true;
        ImGui::NewFrame();
    }
    // The frame opened in SetUp is ended before its context goes away.
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(context_);
    }
    ImGuiContext* context_ = nullptr;
};

TEST_F(ToolkitFrame, ACtrlShortcutTakenIsHiddenFromWidgets) {
    ASSERT_TRUE(ImGui::IsKeyPressed(GLFW_KEY_Z));
    FrameInput input;
    // Both keys are down in the toolkit, but Ctrl is set on the Z event alone, so the queue
    // decides which one counts as a shortcut.
    input.keys = {press(Key::Z, true), press(Key::Y)};
    Frame frame(input, context_);

    // Without Ctrl the key is no shortcut and stays with the widgets.
    EXPECT_FALSE(frame.consume_ctrl_shortcut(Key::Y));
    EXPECT_TRUE(ImGui::IsKeyPressed(GLFW_KEY_Y));
    EXPECT_TRUE(frame.key_pressed(Key::Y));

    EXPECT_TRUE(frame.consume_ctrl_shortcut(Key::Z));
    EXPECT_FALSE(ImGui::IsKeyPressed(GLFW_KEY_Z));
    // Just the press is hidden. The key still reads as held, which is what it physically is.
    EXPECT_TRUE(ImGui::IsKeyDown(GLFW_KEY_Z));
    // Taken once per frame: the editor does not see it again either.
    EXPECT_FALSE(frame.key_pressed(Key::Z));
    EXPECT_FALSE(frame.consume_ctrl_shortcut(Key::Z));
}

TEST(FrameCommands, StartEmptyAndKeepTheEarliestRepaint) {
    Frame frame;
    EXPECT_FALSE(frame.requested_title());
    EXPECT_FALSE(frame.close_cancelled());
    EXPECT_FALSE(frame.close_commanded());
    EXPECT_FALSE(frame.screenshot_requested());
    EXPECT_FALSE(frame.repaint_requested_after());

    frame.request_repaint_after(std::chrono::milliseconds(80));
    // A later deadline must not push back the earlier one: 80 ms stays although 4500 ms is asked
    // for afterwards.
    frame.request_repaint_after(std::chrono::milliseconds(4500));
    ASSERT_TRUE(frame.repaint_requested_after());
    EXPECT_EQ(*frame.repaint_requested_after(), std::chrono::milliseconds(80));
    // An immediate repaint is a delay of zero, so it beats the 80 ms.
    frame.request_repaint();
    EXPECT_EQ(*frame.repaint_requested_after(), std::chrono::milliseconds(0));

    frame.set_title("Vantrelo — A *");
    frame.cancel_close();
    frame.close();
    frame.request_screenshot();
    EXPECT_EQ(*frame.requested_title(), "Vantrelo — A *");
    EXPECT_TRUE(frame.close_cancelled());
    EXPECT_TRUE(frame.close_commanded());
    EXPECT_TRUE(frame.screenshot_requested());
}

// An image whose pixel at row r, column c is (r, c, 7, alpha 0), bottom row first as OpenGL reads.
RgbaImage bottom_up(std::uint32_t width, std::uint32_t height) {
    RgbaImage image{width, height, {}};
    for (std::uint32_t gl_row = 0; gl_row < height; ++gl_row) {
        for (std::uint32_t c = 0; c < width; ++c) {
            // r is the row counted from the top. With height 2, the first row stored gets r = 1
            // and the second r = 0.
            const auto r = std::uint8_t(height - 1 - gl_row);
            image.pixels.insert(image.pixels.end(), {r, std::uint8_t(c), 7, 0});
        }
    }
    return image;
}

TEST(Screenshot, RowsComeTopFirstAndOpaque) {
    // Odd heights have a middle row that stays in place, 1x1 has nothing to swap, and the uneven
    // sizes would expose width and height being mixed up.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 1}, {3, 2}, {2, 3}, {4, 5}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        RgbaImage image = bottom_up(width, height);
        flip_rows_opaque(image);
        ASSERT_EQ(image.pixels.size(), std::size_t(width) * height * 4);
        for (std::uint32_t r = 0; r < height; ++r) {
            for (std::uint32_t c = 0; c < width; ++c) {
                const std::uint8_t* p = &image.pixels[(std::size_t(r) * width + c) * 4];
                EXPECT_EQ(p[0], r);
                EXPECT_EQ(p[1], c);
                EXPECT_EQ(p[2], 7);
                EXPECT_EQ(p[3], 255);
            }
        }
    }
}

TEST(Screenshot, AShortBufferIsLeftAlone) {
    // A 4x4 image needs 64 bytes and has 12. Neither the rows nor the alpha bytes may be touched,
    // or index 3 would turn from 9 into 255.
    RgbaImage image{4, 4, std::vector<std::uint8_t>(12, 9)};
    flip_rows_opaque(image);
    EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(12, 9));
}

}  // namespace
}  // namespace vantrelo::platform
