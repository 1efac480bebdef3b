// The shortcuts in real frames: their order, their gating by text fields, the
// inline editor and pointer gestures; keys reaching text fields; the toolbar's
// enabled states; the close guard while an export runs.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "editor/document/commands.h"
#include "editor/harness.h"
#include "editor/layout_probe.h"
#include "editor/panels/status_line.h"
#include "platform/keys.h"

namespace vantrelo {
namespace {

using platform::Key;
using platform::Modifiers;
using testing::HeadlessEditor;

// Runs the editor headless, feeding keys, clicks and close requests into whole frames and then
// reading the app's state. Controls are found by name through the layout probe, which records
// where a frame drew them, so a frame has to run before a control can be clicked. Most tests share
// a fixture with a fresh editor; the key latch tests work on the toolkit's key table directly.
// Many cases build on the state left by the step before, so the order of the steps matters.
constexpr Modifiers kCtrl{true, false, false, false};
constexpr Modifiers kShift{false, true, false, false};

class Shortcuts : public ::testing::Test {
  protected:
    // The probe is switched on before the first frames, so their rectangles are already there when
    // a test looks for a control.
    void SetUp() override {
        enable_layout_probe(std::nullopt);
        editor.frames(2);
    }
    EditorApp& app() { return editor.app(); }
    ComicElement& first_element() { return app().document.project.pages[0].elements[0]; }
    // A control that was not drawn fails the test, and the returned point lies outside the window,
    // so a following click hits nothing by accident.
    ImVec2 centre_of(const char* name) {
        const auto rect = probed_rect(name);
        EXPECT_TRUE(rect) << name;
        return rect ? rect->centre() : ImVec2(-1, -1);
    }
    // The click's effect on WantTextInput is read after one more frame. End then puts the cursor
    // behind the last letter, which the typing tests rely on.
    void focus_title_field() {
        editor.click(centre_of("toolbar.title"));
        editor.frame();
        ASSERT_TRUE(ImGui::GetIO().WantTextInput);
        editor.press_key(Key::End);
    }

    HeadlessEditor editor;
};

TEST_F(Shortcuts, ActInTheirOrder) {
    app().selection.select(first_element().id);
    const CanvasPoint origin = first_element().frame.origin;

    editor.press_key(Key::Right, kShift);
    // With Shift an arrow moves by 10 points; the plain arrows below move by 1.
    EXPECT_EQ(first_element().frame.origin.x, origin.x + 10);
    // Left and Right arrive in the same frame, so their moves are added up before anything is
    // applied: -1 + 1 = 0. The one undo step is that of the Shift move above.
    platform::FrameInput both = HeadlessEditor::key_input(Key::Left);
    both.keys.push_back(HeadlessEditor::key_input(Key::Right).keys[0]);
    editor.frame(both);
    EXPECT_EQ(app().document.undo_stack.size(), 1u);  // a zero sum adds nothing

    // Arrow auto-repeats count.
    platform::FrameInput repeats = HeadlessEditor::key_input(Key::Down);
    repeats.keys.push_back(repeats.keys[0]);
    repeats.keys.back().repeat = true;
    editor.frame(repeats);
    // One press and one auto-repeat in a single frame make 2 points.
    EXPECT_EQ(first_element().frame.origin.y, origin.y + 2);

    editor.press_key(Key::Z, kCtrl);
    editor.press_key(Key::Z, kCtrl);
    EXPECT_EQ(first_element().frame.origin, origin);
    // Two steps were undone, the move down and then the Shift move; redo brings back the Shift
    // move first.
    EXPECT_EQ(app().document.redo_stack.size(), 2u);
    editor.press_key(Key::Y, kCtrl);
    EXPECT_EQ(first_element().frame.origin.x, origin.x + 10);

    // Copy, paste twice: both 24 points off the copied element.
    app().selection.select(first_element().id);
    editor.press_key(Key::C, kCtrl);
    editor.press_key(Key::V, kCtrl);
    editor.press_key(Key::V, kCtrl);
    const auto& elements = app().document.project.pages[0].elements;
    EXPECT_EQ(elements.back().frame.origin.x, first_element().frame.origin.x + 24);
    // The second paste lands exactly on the first instead of moving a further 24 points.
    EXPECT_EQ(elements[elements.size() - 2].frame.origin, elements.back().frame.origin);

    editor.press_key(Key::D, kCtrl);
    // A duplicate is offset by 20 points from its source, here the element pasted last, which is
    // still selected.
    EXPECT_EQ(elements.back().frame.origin.x, elements[elements.size() - 2].frame.origin.x + 20);

    // Delete and Backspace with any modifiers.
    std::size_t count = elements.size();
    editor.press_key(Key::Backspace, kShift);
    // The count is lowered inside the check, so it stays in step for the second deletion.
    EXPECT_EQ(elements.size(), --count);
    app().selection.select(elements.back().id);
    editor.press_key(Key::Delete, Modifiers{true, true, true, false});
    EXPECT_EQ(elements.size(), --count);
    EXPECT_FALSE(app().selection.selected_element());

    // Ctrl+S with a path saves without a dialog.
    app().document.project_path = std::filesystem::path(VANTRELO_TEST_OUTPUT_DIR) / "shortcut-save.vantrelo";
    // The dirty flag was set by the edits above; the saving clears it, and the host must see no
    // request for a file name.
    editor.press_key(Key::S, kCtrl);
    EXPECT_FALSE(app().document.dirty);
    EXPECT_TRUE(editor.host().save_requests.empty());
}

TEST_F(Shortcuts, WaitForTextFieldsInlineEditingAndGestures) {
    app().selection.select(first_element().id);
    const ComicProject before = app().document.project;

    // One situation that blocks shortcuts: set brings it about, and clear ends it again so that it
    // doesn't leak into the next case.
    struct Case {
        const char* name;
        std::function<void(EditorApp&)> set;
        std::function<void(EditorApp&)> clear;
        bool saves;  // Ctrl+S still works: it changes nothing on the page
    };
    const Case cases[] = {
        {"inline editing", [](EditorApp& a) { a.selection.inline_edit = a.selection.selected_element(); },
         [](EditorApp& a) { a.selection.inline_edit.reset(); }, false},
        {"inline editor about to take focus", [](EditorApp& a) { a.selection.focus_inline_editor = true; },
         [](EditorApp& a) { a.selection.focus_inline_editor = false; }, false},
        {"canvas drag", [](EditorApp& a) { a.canvas.drag.kind = CanvasDrag::Kind::Move; },
         [](EditorApp& a) { a.canvas.drag.kind = CanvasDrag::Kind::Idle; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(app());
        // Set again in each case, as a case that saves clears it. The path lets Ctrl+S save
        // without asking the host for one.
        app().document.dirty = true;
        app().document.project_path = std::filesystem::path(VANTRELO_TEST_OUTPUT_DIR) / "gated.vantrelo";
        // An element is selected, so a shortcut that slipped through would delete it, move it or
        // copy it, and the comparison of the pages would notice.
        for (Key key : {Key::Delete, Key::Left, Key::Down})
            editor.frame(HeadlessEditor::key_input(key, kShift));
        for (Key key : {Key::D, Key::V, Key::Z}) editor.frame(HeadlessEditor::key_input(key, kCtrl));
        EXPECT_EQ(app().document.project.pages, before.pages);
        EXPECT_TRUE(app().document.undo_stack.empty());
        editor.frame(HeadlessEditor::key_input(Key::S, kCtrl));
        // After Ctrl+S the document is still dirty where saving is blocked too, and clean during a
        // canvas drag.
        EXPECT_EQ(app().document.dirty, !c.saves);
        c.clear(app());
    }
}

TEST_F(Shortcuts, TextFieldKeepsItsKeys) {
    focus_title_field();
    editor.type_text("X");
    editor.frame();
    EXPECT_EQ(app().document.project.title, "Rooftop ExpressX");
    EXPECT_TRUE(app().document.dirty);
    EXPECT_TRUE(app().document.undo_stack.empty());  // the title takes no undo step

    // With an element selected, Delete or an arrow that reached the page would change it.
    app().selection.select(first_element().id);
    const ComicProject before = app().document.project;
    // Ctrl+Z edits the field's text, Delete and the arrows move its cursor.
    editor.press_key(Key::Z, kCtrl);
    EXPECT_EQ(app().document.project.title, "Rooftop Express");
    editor.press_key(Key::Left);
    editor.press_key(Key::Delete);
    // Left puts the cursor before the last "s" and Delete removes that letter, giving "Expres".
    EXPECT_EQ(app().document.project.title, "Rooftop Expres");
    EXPECT_EQ(app().document.project.pages, before.pages);
    EXPECT_TRUE(app().document.undo_stack.empty());

    // Escape never throws the typing away.
    editor.type_text("Q");
    editor.frame();
    editor.press_key(Key::Escape);
    editor.frames(2);
    // The Q typed at the end stays after Escape, although a plain ImGui text field would go back
    // to its old text on that key.
    EXPECT_EQ(app().document.project.title, "Rooftop ExpresQ");
}

TEST(KeyLatch, PressAndReleaseInOnePollReachATextField) {
    HeadlessEditor editor;
    enable_layout_probe(std::nullopt);
    editor.frames(2);
    const auto field = probed_rect("toolbar.title");
    ASSERT_TRUE(field);
    editor.click(field->centre());
    editor.frame();
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    editor.press_key(Key::End);

    platform::KeyLatch latch;
    // The latch is applied to ImGui's own key table, so the text field sees the result like real
    // input.
    bool* keys = ImGui::GetIO().KeysDown;
    const int count = int(IM_ARRAYSIZE(ImGui::GetIO().KeysDown));
    // Three Backspaces, each pressed and let go before the frame polls.
    for (int i = 0; i < 3; ++i) {
        latch.record(GLFW_KEY_BACKSPACE, true);
        latch.record(GLFW_KEY_BACKSPACE, false);
    }
    // Reading this table alone, the field would notice none of the three presses, since the key is
    // up again at the time of the poll.
    keys[GLFW_KEY_BACKSPACE] = false;  // what the backend's table holds after the poll
    int frames = 0;
    bool more = true;
    // apply lets through one change of the key and returns true while more are waiting. The limit
    // of 10 ends the loop should that never become false.
    while (more && frames < 10) {
        more = latch.apply(keys, count);
        editor.frame();
        ++frames;
    }
    // With the queue empty, another round must not bring back an old press.
    latch.apply(keys, count);
    editor.frame();
    EXPECT_FALSE(keys[GLFW_KEY_BACKSPACE]);
    // Three letters go from the end: "Rooftop Express" becomes "Rooftop Expr".
    EXPECT_EQ(editor.app().document.project.title, "Rooftop Expr");
    EXPECT_EQ(frames, 6);  // one change a frame: down, up, down, up, down, up
}

TEST(KeyLatch, HeldKeysAndRepeatsPassUnchanged) {
    platform::KeyLatch latch;
    bool keys[8] = {};
    latch.record(3, true);
    keys[3] = true;
    // The recorded press and the polled table agree, so there is nothing to hold back for a later
    // frame.
    EXPECT_FALSE(latch.apply(keys, 8));
    EXPECT_TRUE(keys[3]);
    latch.record(3, true);  // auto-repeat
    EXPECT_FALSE(latch.apply(keys, 8));
    EXPECT_TRUE(keys[3]);
    // A key that had no event keeps what the backend wrote.
    keys[5] = true;
    EXPECT_FALSE(latch.apply(keys, 8));
    EXPECT_TRUE(keys[5]);
    // Press and release are in different polls here, so the release goes through at once.
    latch.record(3, false);
    keys[3] = false;
    EXPECT_FALSE(latch.apply(keys, 8));
    EXPECT_FALSE(keys[3]);
}

TEST(KeyNames, LettersFollowTheLayout) {
    EXPECT_EQ(platform::letter_key_from_name("z"), Key::Z);
    EXPECT_EQ(platform::letter_key_from_name("Y"), Key::Y);
    // This letter takes more than one byte in UTF-8, and it has no Key of its own.
    EXPECT_EQ(platform::letter_key_from_name("ä"), Key::Unknown);
    EXPECT_EQ(platform::letter_key_from_name("1"), Key::Unknown);
    EXPECT_EQ(platform::letter_key_from_name("zz"), Key::Unknown);
    // GLFW gives no name for keys that print nothing, so null is an ordinary input.
    EXPECT_EQ(platform::letter_key_from_name(nullptr), Key::Unknown);
}

// ImGui keeps a window after it has been shown once, so finding the tooltip by its internal name
// is not enough; Active tells whether it belongs to the current frame.
bool tooltip_shown() {
    ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
    return tooltip && tooltip->Active;
}

TEST_F(Shortcuts, HistoryArrowsEnableWithTheirStacks) {
    // Tells an enabled button from a disabled one by its tooltip, which appears just for the
    // enabled arrows. The extra frames give the hover time to take effect.
    auto hover = [&](const char* name) {
        editor.move_mouse(centre_of(name));
        editor.frames(3);
        return tooltip_shown();
    };
    EXPECT_FALSE(hover("toolbar.undo"));
    EXPECT_FALSE(hover("toolbar.redo"));
    editor.click(centre_of("toolbar.undo"));
    // A click on the disabled arrow must not even leave a message.
    EXPECT_FALSE(app().document.status);

    editor.click(centre_of("shelf.panel"));
    EXPECT_EQ(app().document.undo_stack.size(), 1u);
    EXPECT_TRUE(hover("toolbar.undo"));
    EXPECT_FALSE(hover("toolbar.redo"));

    editor.click(centre_of("shelf.speech"));
    editor.click(centre_of("toolbar.undo"));
    // Two elements were added and one was undone, so each stack holds one step and both arrows are
    // enabled.
    EXPECT_EQ(app().document.redo_stack.size(), 1u);
    EXPECT_TRUE(hover("toolbar.undo"));
    EXPECT_TRUE(hover("toolbar.redo"));
    editor.click(centre_of("toolbar.redo"));
    EXPECT_TRUE(app().document.redo_stack.empty());
}

TEST_F(Shortcuts, BarsActOnTheApp) {
    struct Case {
        const char* control;
        std::function<bool(EditorApp&)> done;
    };
    // The cases run on one app and build on each other. The shelf is hidden last because the
    // lettering button before it sits there. Controls are looked up by name, so the change of
    // language does not get in the way.
    const Case cases[] = {
        {"toolbar.templates", [](EditorApp& a) { return a.chooser.show_template_chooser; }},
        {"toolbar.assets", [](EditorApp& a) { return a.library.show_asset_library; }},
        {"toolbar.export", [](EditorApp& a) { return a.export_window.show_export_window; }},
        {"toolbar.guides", [](EditorApp& a) { return !a.canvas.show_guides; }},
        {"toolbar.theme", [](EditorApp& a) { return a.appearance.dark_theme; }},
        {"status.zoom_in", [](EditorApp& a) { return std::lround(a.canvas.zoom * 100) == 95; }},
        {"toolbar.language", [](EditorApp& a) { return a.chinese_ui; }},
        {"shelf.lettering",
         [](EditorApp& a) {
             return a.document.project.pages[0].elements.back().kind == ElementKind::Lettering;
         }},
        {"toolbar.shelf", [](EditorApp& a) { return !a.panels.show_shelf; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // What one case opened is closed again, so it isn't in the way of the next click.
        app().chooser.show_template_chooser = false;
        app().library.show_asset_library = false;
        app().export_window.show_export_window = false;
        // Gives the zoom button a known start: 0.85 plus a step of 0.10 shows as 95 percent.
        app().canvas.zoom = 0.85f;  // the canvas fitted the page in the first frame
        editor.click(centre_of(c.control));
        EXPECT_TRUE(c.done(app()));
    }
    // The theme twice is the light theme again.
    app().selection.fit_requested = false;
    editor.click(centre_of("toolbar.theme"));
    EXPECT_FALSE(app().appearance.dark_theme);
    EXPECT_EQ(app().appearance.palette, light_palette());
    // The canvas fits the page in the frame of the click.
    app().canvas.zoom = 2.0f;
    app().canvas.pan = ImVec2(40, 40);
    editor.click(centre_of("toolbar.fit"));
    // The request has already been used up when the click returns: the zoom came down from 2.0 and
    // the pan went from 40 back to 0.
    EXPECT_FALSE(app().selection.fit_requested);
    EXPECT_LT(app().canvas.zoom, 1.5f);
    EXPECT_EQ(app().canvas.pan.x, 0.0f);
}

TEST_F(Shortcuts, NewAndOpenAskFirstWhenUnsaved) {
    app().document.dirty = true;
    editor.click(centre_of("toolbar.new"));
    EXPECT_TRUE(app().prompt.show_unsaved_prompt);
    EXPECT_EQ(app().prompt.purpose, UnsavedPromptState::Purpose::New);
    // The old project stays in place until the prompt is answered.
    EXPECT_EQ(app().document.project.title, "Rooftop Express");
    app().prompt.show_unsaved_prompt = false;

    editor.click(centre_of("toolbar.open"));
    EXPECT_TRUE(app().prompt.show_unsaved_prompt);
    EXPECT_EQ(app().prompt.purpose, UnsavedPromptState::Purpose::Open);
    // Opening must not show the file dialog before the question about unsaved changes is settled.
    EXPECT_TRUE(editor.host().open_requests.empty());
    app().prompt.show_unsaved_prompt = false;

    // Nothing is unsaved now, so the same button replaces the project without asking.
    app().document.dirty = false;
    editor.click(centre_of("toolbar.new"));
    EXPECT_EQ(app().document.project.title, "Untitled Comic");
    EXPECT_FALSE(app().prompt.show_unsaved_prompt);
}

TEST_F(Shortcuts, CloseWaitsForARunningExport) {
    // Only the flag is set and no export is started, so the editor stays in the state being
    // tested.
    app().export_job.export_running = true;
    platform::FrameInput close;
    close.close_requested = true;
    const platform::Frame frame = editor.frame(close);
    EXPECT_TRUE(frame.close_cancelled());
    // The close is put off, not dropped: the app remembers it for when the export is done.
    EXPECT_TRUE(app().shell.close_after_export);
    ASSERT_TRUE(app().document.status);
    EXPECT_EQ(app().document.status->text, "Finishing export…");
}

TEST_F(Shortcuts, ZoomButtonsKeepTheirRange) {
    struct Case {
        float start;
        const char* button;
        float end;
    };
    // The first two cases start at the limits and stay there. From 0.3 a full step down would give
    // 0.2, so it stops at 0.25; the last case shows a full step of 0.10.
    const Case cases[] = {
        {2.5f, "status.zoom_in", 2.5f},
        {0.25f, "status.zoom_out", 0.25f},
        {0.3f, "status.zoom_out", 0.25f},
        {0.85f, "status.zoom_in", 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        app().canvas.zoom = c.start;
        editor.click(centre_of(c.button));
        // Steps of 0.10 are not exact in floating point, hence the small tolerance.
        EXPECT_NEAR(app().canvas.zoom, c.end, 1e-6);
    }
    editor.click(centre_of("status.zoom_in"));
    // The last case left the zoom at 0.95, and one more click makes 1.05. The page is passed as an
    // index from zero, so 1 is shown as 2.
    EXPECT_EQ(page_zoom_label(false, 1, 5, app().canvas.zoom), "Page 2/5 · 105%");
    EXPECT_EQ(page_zoom_label(true, 1, 5, 0.85f), "第 2/5 · 85%");
}

TEST_F(Shortcuts, StatusMessageShowsForItsTime) {
    // The page thumbnails made in the background ask for frames of their own until they are in.
    while (texture_work_pending(app().caches)) {
        // Waits for the background renders to finish; the frame after it then takes their results
        // in. Otherwise their repaint requests would mix with those of the message.
        app().caches.renders.wait_idle();
        editor.frame();
    }
    set_status(app(), "Hello");
    const platform::Frame shown = editor.frame();
    EXPECT_TRUE(probed_rect("status.message"));
    // While a message shows, the editor asks to be woken every 250 ms; without input there might
    // be no frame in which it could disappear.
    EXPECT_EQ(shown.repaint_requested_after(), std::chrono::milliseconds(250));
    // Moves the start of the message 4.5 seconds into the past instead of sleeping that long.
    app().document.status->set_at -= std::chrono::milliseconds(4500);
    const platform::Frame gone = editor.frame();
    EXPECT_FALSE(probed_rect("status.message"));
    // With the message gone nothing needs another frame, so the editor can rest until the next
    // input.
    EXPECT_FALSE(gone.repaint_requested_after());
}

}  // namespace
}  // namespace vantrelo
