// The frame's first steps: the window title follows the document, and a close
// request with unsaved changes waits for the prompt.
#include <gtest/gtest.h>
#include <imgui.h>

#include "editor/editor_app.h"
#include "editor/fake_host.h"

namespace vantrelo {
namespace {

// Feeds hand-made inputs to the editor's update and reads back, from the returned platform::Frame,
// which title was requested and whether the close was cancelled. The context, the fake host and
// the app are shared by the whole suite, so SetUp puts back the fields these tests change; a test
// that touches other state has to reset it too. The context must exist before the app is built and
// must outlive it.
class EditorFrame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        context_ = ImGui::CreateContext();
        app_ = editor_app_new(context_, fake_host_, std::nullopt).release();
    }
    static void TearDownTestSuite() {
        delete app_;
        ImGui::DestroyContext(context_);
    }
    void SetUp() override {
        app().document.dirty = false;
        app().prompt.allow_close = false;
        app().prompt.show_unsaved_prompt = false;
        // An empty remembered title makes the next frame send one, whatever the test before left
        // behind.
        app().shell.window_title.clear();
    }
    static EditorApp& app() { return *app_; }

    // Runs one editor frame over `input` and returns what it asked of the window.
    static platform::Frame run(platform::FrameInput input = {}) {
        ImGuiIO& io = ImGui::GetIO();
        // There is no platform backend to fill these in, and NewFrame needs a display size and a
        // positive time step.
        io.DisplaySize = ImVec2(1440, 900);
        io.DeltaTime = 1.0f / 60.0f;
        platform::Frame frame(std::move(input), context_);
        ImGui::NewFrame();
        update(app(), frame);
        // EndFrame closes the frame without building draw data, which these tests never look at.
        ImGui::EndFrame();
        return frame;
    }
    static platform::FrameInput close_request() {
        platform::FrameInput input;
        input.close_requested = true;
        return input;
    }

    static inline ImGuiContext* context_ = nullptr;
    static inline testing::FakeHost fake_host_;
    static inline EditorApp* app_ = nullptr;
};

TEST_F(EditorFrame, TitleIsSentOnlyWhenItChanges) {
    platform::Frame first = run();
    ASSERT_TRUE(first.requested_title());
    EXPECT_EQ(*first.requested_title(), "Vantrelo — Rooftop Express");
    EXPECT_EQ(app().shell.window_title, "Vantrelo — Rooftop Express");

    EXPECT_FALSE(run().requested_title());

    app().document.dirty = true;
    platform::Frame dirty = run();
    ASSERT_TRUE(dirty.requested_title());
    EXPECT_EQ(*dirty.requested_title(), "Vantrelo — Rooftop Express *");

    app().document.dirty = false;
    EXPECT_EQ(*run().requested_title(), "Vantrelo — Rooftop Express");
}

TEST_F(EditorFrame, CloseGuard) {
    struct Case {
        const char* name;
        bool dirty;
        bool allow_close;
        // Also the expected state of the prompt: a close is held back exactly when the prompt
        // comes up.
        bool cancelled;
    };
    const Case cases[] = {
        {"saved document closes at once", false, false, false},
        {"unsaved document waits for the prompt", true, false, true},
        {"unsaved document the prompt let go", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().document.dirty = c.dirty;
        app().prompt.allow_close = c.allow_close;
        // SetUp runs once per test and not per case, so the flag raised by the second case has to
        // be cleared here before the third.
        app().prompt.show_unsaved_prompt = false;
        const platform::Frame frame = run(close_request());
        EXPECT_EQ(frame.close_cancelled(), c.cancelled);
        EXPECT_EQ(app().prompt.show_unsaved_prompt, c.cancelled);
    }
    // No request, no prompt.
    app().document.dirty = true;
    // The document stays unsaved here, so the missing close request is the only reason for the
    // prompt to stay away.
    app().prompt.allow_close = false;
    app().prompt.show_unsaved_prompt = false;
    EXPECT_FALSE(run().close_cancelled());
    EXPECT_FALSE(app().prompt.show_unsaved_prompt);
}

}  // namespace
}  // namespace vantrelo
