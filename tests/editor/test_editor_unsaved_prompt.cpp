// The unsaved-changes prompt through headless frames: its texts for a close, an
// open and a new document, and what each of its three buttons does.
#include <gtest/gtest.h>
#include <imgui.h>

#include "editor/harness.h"
#include "editor/layout_probe.h"
#include "editor/windows/unsaved_prompt.h"
#include "test_folder.h"

namespace vantrelo {
namespace {

using testing::HeadlessEditor;
using Purpose = UnsavedPromptState::Purpose;

// Drives the unsaved-changes prompt as a user would and reads the outcome from the returned frame,
// the editor's state and the fake host's lists. show() raises the prompt for one purpose, and
// click() finds a button by its probe name and presses it. A button that goes on with a close sets
// allow_close and commands the close; when the close request arrives, that flag lets it through.
// State carries over from one step to the next within a test, so the order of steps matters.
class UnsavedPrompt : public ::testing::Test {
  protected:
    // click() finds its buttons through probed rectangles, so the probe has to be on before the
    // frames that draw them.
    void SetUp() override { enable_layout_probe(std::nullopt); }
    EditorApp& app() { return editor.app(); }

    void show(Purpose purpose) {
        // A later close request is held back only while there are unsaved changes, so the tests
        // need a dirty document.
        app().document.dirty = true;
        app().prompt.purpose = purpose;
        app().prompt.show_unsaved_prompt = true;
        // An auto-sized window takes a frame or two to find its size.
        editor.frames(3);
    }
    // Clicks the button under `probe` and returns the frame of the release.
    platform::Frame click(const char* probe) {
        const auto rect = probed_rect(probe);
        EXPECT_TRUE(rect) << probe;
        // A missing rectangle has already been recorded as a failure. The pointer then goes
        // outside the window, so the click hits nothing and no empty optional is read.
        editor.move_mouse(rect ? rect->centre() : ImVec2(-1, -1));
        // Each mouse step gets its own frame, so that ImGui sees the hover before the press and
        // the press before the release.
        editor.frame();
        editor.press_mouse();
        editor.frame();
        editor.release_mouse();
        // The button acts on release, so this frame is the one that carries a close command.
        return editor.frame();
    }
    std::string status_text() { return app().document.status ? app().document.status->text : ""; }

    HeadlessEditor editor;
};

TEST_F(UnsavedPrompt, TextsFollowWhatItGuards) {
    struct Case {
        Purpose purpose;
        bool chinese;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {Purpose::Close,
         false,
         {"Do you want to save your comic project before closing?", "Save & Close", "Don't Save", "Cancel"}},
        {Purpose::Close, true, {"关闭前是否保存当前漫画项目？", "保存并退出", "不保存直接退出", "取消"}},
        {Purpose::Open,
         false,
         {"Do you want to save your comic project before opening another?", "Save & Open", "Don't Save"}},
        {Purpose::Open, true, {"打开其他项目前是否保存当前漫画项目？", "保存并打开", "不保存", "取消"}},
        {Purpose::New,
         false,
         {"Do you want to save your comic project before starting a new one?", "Save & New", "Don't Save"}},
        {Purpose::New, true, {"新建前是否保存当前漫画项目？", "保存并新建", "不保存", "取消"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.purpose) << (c.chinese ? " zh" : " en"));
        app().prompt.purpose = c.purpose;
        app().shell.labels_chinese = c.chinese;
        platform::Frame frame;
        // Runs the prompt's content alone, without opening the window. `frame` only takes whatever
        // commands the function might give.
        const std::string text = editor.content_text([&] { unsaved_prompt_ui(app(), frame); });
        for (const char* s : c.shown) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        if (c.purpose != Purpose::Close) {
            // The shorter label "不保存" is also the start of the longer one, so finding it above
            // does not show which of the two was drawn. This check does.
            EXPECT_EQ(text.find("不保存直接退出"), std::string::npos) << "only the close quits";
        }
    }
}

TEST_F(UnsavedPrompt, SaveAndCloseClosesOnlyAfterTheSaveWasWritten) {
    const auto dir = test_support::fresh_test_folder("unsaved-prompt");
    show(Purpose::Close);
    // The dialog cancelled: the prompt and the window stay.
    EXPECT_FALSE(click("prompt.save").close_commanded());
    EXPECT_EQ(editor.host().save_requests.size(), 1u);
    EXPECT_TRUE(app().prompt.show_unsaved_prompt);
    EXPECT_FALSE(app().prompt.allow_close);

    // A folder where the file should be: the save fails and says so.
    std::filesystem::create_directories(dir / "taken.vantrelo");
    editor.host().save_answers.push_back(std::optional<std::filesystem::path>(dir / "taken.vantrelo"));
    EXPECT_FALSE(click("prompt.save").close_commanded());
    EXPECT_TRUE(app().prompt.show_unsaved_prompt);
    EXPECT_FALSE(app().prompt.allow_close);
    // rfind with position 0 can match only at the start, so this checks the prefix whatever reason
    // follows it.
    EXPECT_EQ(status_text().rfind("Save failed: ", 0), 0u) << status_text();

    editor.host().save_answers.push_back(std::optional<std::filesystem::path>(dir / "comic.vantrelo"));
    // The prompt is still open after the two failed tries, so the same button is clicked again
    // without another show().
    EXPECT_TRUE(click("prompt.save").close_commanded());
    EXPECT_TRUE(std::filesystem::exists(dir / "comic.vantrelo"));
    EXPECT_TRUE(app().prompt.allow_close);
    EXPECT_FALSE(app().document.dirty);
    // The close it sent goes through.
    platform::FrameInput close;
    close.close_requested = true;
    // allow_close is set by now, so the editor does not hold this request back.
    EXPECT_FALSE(editor.frame(close).close_cancelled());
}

TEST_F(UnsavedPrompt, DontSaveGoesOnAndCancelStays) {
    show(Purpose::Close);
    EXPECT_TRUE(click("prompt.dont_save").close_commanded());
    EXPECT_TRUE(app().prompt.allow_close);
    EXPECT_TRUE(editor.host().save_requests.empty());

    // The step above left the flag set. Without this reset the close request below would go
    // through instead of bringing the prompt back.
    app().prompt.allow_close = false;
    show(Purpose::Close);
    EXPECT_FALSE(click("prompt.cancel").close_commanded());
    EXPECT_FALSE(app().prompt.show_unsaved_prompt);
    EXPECT_FALSE(app().prompt.allow_close);
    platform::FrameInput close;
    close.close_requested = true;
    // Cancel left the document dirty and allow_close false, so the next request is held back.
    EXPECT_TRUE(editor.frame(close).close_cancelled());
    EXPECT_TRUE(app().prompt.show_unsaved_prompt) << "a later close asks again";

    show(Purpose::Open);
    // For an open, going on without saving leads to the open dialog and must not close the window.
    EXPECT_FALSE(click("prompt.dont_save").close_commanded());
    EXPECT_EQ(editor.host().open_requests.size(), 1u);
    EXPECT_FALSE(app().prompt.show_unsaved_prompt);
    EXPECT_FALSE(app().prompt.allow_close);

    show(Purpose::New);
    click("prompt.dont_save");
    // The new document's title shows that the old project was replaced although it had unsaved
    // changes.
    EXPECT_EQ(app().document.project.title, "Untitled Comic");
    EXPECT_FALSE(app().prompt.show_unsaved_prompt);
}

}  // namespace
}  // namespace vantrelo
