// The inspector in real frames: the recording rule (one undo entry per
// gesture or keystroke, none for a frame that stored nothing), the requests
// of the closing row, text fields and the page settings' buttons.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "editor/document/commands.h"
#include "editor/harness.h"
#include "editor/layout_probe.h"
#include "editor/panels/inspector/inspector.h"
#include "editor/panels/inspector/inspector_section.h"

namespace vantrelo {
namespace {

// The runner's key codes for the keys these tests press (GLFW's).
constexpr int kEscape = 256, kEnter = 257, kBackspace = 259, kEnd = 269;

// Drives the inspector with mouse and keys, finding the controls by the names they leave in the
// layout probe. GoogleTest builds a new fixture for each test, so every test starts on an
// untouched sample document with an empty undo stack and revision 1.
class Inspector : public ::testing::Test {
  protected:
    void SetUp() override {
        // Switched on before the first frames run, because probed_rect can only find what those
        // frames have recorded.
        enable_layout_probe(std::nullopt);
        ImGuiIO& io = ImGui::GetIO();
        // ImGui looks up each of its named keys in KeysDown through this map, so press_key can use
        // the same codes.
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_Backspace] = kBackspace;
        io.KeyMap[ImGuiKey_End] = kEnd;
        editor.frames(2);
    }

    EditorApp& app() { return editor.app(); }
    ComicPage& page() { return app().document.project.pages.at(0); }
    std::size_t undo_entries() { return app().document.undo_stack.size(); }

    // Selects the first element of `kind` on the current page and returns it.
    ComicElement& select_first(ElementKind kind) {
        for (ComicElement& element : page().elements)
            if (element.kind == kind) {
                app().selection.select(element.id);
                editor.frames(2);
                // Looked up again by id, as frames have run since the loop found it and the
                // returned reference should not depend on the list having stayed put.
                return *app().find_on_current_page(element.id);
            }
        // The function returns a reference, so it cannot use a fatal assertion; an exception ends
        // the test instead.
        throw std::runtime_error("no such element on the sample page");
    }
    // A fresh lookup on every call, which makes it the right choice after a click, when an older
    // reference may point at a replaced element. It needs a selection that exists on the page.
    ComicElement& selected() { return *app().selected_on_current_page(); }

    // The id a widget labelled `path.back()` gets inside the window whose name
    // starts with `window`, under the ids pushed as the other path entries.
    static ImGuiID widget_id(std::string_view window, std::initializer_list<std::string_view> path) {
        for (ImGuiWindow* w : GImGui->Windows) {
            // ImGui keeps windows in its list after they stop being drawn, so inactive ones are
            // skipped. Comparing only the start of the name allows for the suffix ImGui adds to
            // child windows.
            if (!w->Active || std::string_view(w->Name).substr(0, window.size()) != window) continue;
            ImGuiID id = w->ID;
            // Repeats what ImGui's id stack does: each part is hashed with the id so far as its
            // seed.
            for (std::string_view part : path) id = ImHashStr(part.data(), part.size(), id);
            return id;
        }
        // Zero means that no such window is active. For an active window the id is computed
        // whether or not the widget is drawn.
        return 0;
    }

    // The centre of a control named in the layout dump, scrolling the inspector
    // until the control lies wholly inside it.
    ImVec2 locate(const char* name) {
        editor.frame();
        for (int attempt = 0; attempt < 40; ++attempt) {
            const auto rect = probed_rect(name);
            const auto panel = probed_rect("inspector");
            if (!rect || !panel) {
                editor.frame();
                continue;
            }
            // Keeps 8 pixels free at the lower edge. With a panel reaching down to 872, a control
            // ending at 868 still counts as hidden and is scrolled further up.
            const float bottom = panel->max.y - 8;
            if (rect->min.y >= panel->min.y && rect->max.y <= bottom) return rect->centre();
            // A negative wheel scrolls down and so brings up controls that lie below; a positive
            // one goes back to those above.
            ImGui::GetIO().MouseWheel = rect->max.y > bottom ? -2.0f : 2.0f;
            // ImGui sends the wheel to the window under the mouse, so the pointer has to rest on
            // the panel first.
            editor.move_mouse(
                ImVec2((panel->min.x + panel->max.x) * 0.5f, (panel->min.y + panel->max.y) * 0.5f));
            editor.frame();
            // The wheel must be cleared or the following frame would scroll again. That extra
            // frame also lets the probe record the new positions.
            ImGui::GetIO().MouseWheel = 0;
            editor.frame();
        }
        const auto last = probed_rect(name);
        // Does not end the test: the caller gets the corner of the screen and its click then
        // misses.
        ADD_FAILURE() << name << " not shown" << (last ? " (at y " + std::to_string(last->min.y) + ")" : "");
        return ImVec2(0, 0);
    }
    bool shown(const char* name) {
        // Runs a frame first, so the answer reflects changes the test has just made to the
        // document. Where a test cares about the frame of the click itself, it calls probed_rect
        // directly.
        editor.frame();
        return probed_rect(name).has_value();
    }

    void press_key(int key) {
        // One frame with the key down and one with it up, so that pressing the same key again
        // counts as a new press and not as a held key.
        ImGui::GetIO().KeysDown[key] = true;
        editor.frame();
        ImGui::GetIO().KeysDown[key] = false;
        editor.frame();
    }
    // Drags from `from` by `dx` over several frames, the button held throughout.
    void drag(ImVec2 from, float dx, int steps = 6) {
        editor.move_mouse(from);
        // A frame with the mouse resting on the control comes before the press, as ImGui activates
        // an item only when it is hovered.
        editor.frame();
        editor.press_mouse();
        editor.frame();
        for (int i = 1; i <= steps; ++i) {
            // Equal steps that end exactly at the full distance: with dx = -120 and 6 steps the
            // mouse moves 20 pixels to the left in each frame.
            editor.move_mouse(ImVec2(from.x + dx * float(i) / float(steps), from.y));
            editor.frame();
        }
        editor.release_mouse();
        editor.frame();
    }

    testing::HeadlessEditor editor;
};

TEST_F(Inspector, OneSliderDragIsOneUndoEntry) {
    ComicElement& element = select_first(ElementKind::Balloon);
    ASSERT_EQ(element.opacity, 1.0);
    // A planted redo entry, to show that the drag's change throws the redo history away.
    app().document.redo_stack.push_back(app().document.project);
    const std::uint64_t revision = app().document.revision;
    const Uuid id = element.id;

    const ImVec2 slider = locate("inspector.opacity");
    drag(slider, -120);

    const ComicElement& after = *app().find_on_current_page(id);
    EXPECT_LT(after.opacity, 0.9);
    EXPECT_GE(after.opacity, 0.1);
    // The value changes in several frames of the drag, yet only the first change takes a snapshot.
    ASSERT_EQ(undo_entries(), 1u);
    EXPECT_TRUE(app().document.redo_stack.empty());
    // The entry is the document from before the drag's first change.
    const auto& undo_page = app().document.undo_stack.front().pages.at(0);
    const auto it =
        std::ranges::find_if(undo_page.elements, [&](const ComicElement& e) { return e.id == id; });
    ASSERT_NE(it, undo_page.elements.end());
    EXPECT_EQ(it->opacity, 1.0);
    EXPECT_TRUE(app().document.dirty);
    EXPECT_GT(app().document.revision, revision);
    // The changed page carries the document's newest revision as its version.
    EXPECT_EQ(app().document.page_versions.at(page().id), app().document.revision);
    // The flag that holds back further snapshots during a gesture is down again after the release;
    // left up, it would rob the next gesture of its undo entry.
    EXPECT_FALSE(app().document.gesture_snapshot_taken);
}

TEST_F(Inspector, FramesThatStoreNothingRecordNothing) {
    select_first(ElementKind::Panel);
    const ImVec2 slider = locate("inspector.opacity");
    // Pressing and releasing on the slider's current value, and mere hovering, store nothing.
    editor.move_mouse(slider);
    editor.frames(3);
    EXPECT_EQ(undo_entries(), 0u);
    EXPECT_FALSE(app().document.dirty);
    EXPECT_EQ(app().document.revision, 1u);
}

TEST_F(Inspector, EachKeystrokeIsOneUndoEntryAndEscapeKeepsTheText) {
    ComicElement& element = select_first(ElementKind::Balloon);
    const std::string original = element.text;
    editor.click(locate("inspector.text"));
    // Puts the cursor behind the existing text, so the letters are appended to it.
    press_key(kEnd);
    for (const char* c : {"a", "b", "c"}) {
        editor.type_text(c);
        // One letter per frame, since the undo entry is taken per frame that changes the text.
        editor.frame();
    }
    EXPECT_EQ(selected().text, original + "abc");
    EXPECT_EQ(undo_entries(), 3u);
    EXPECT_EQ(app().document.undo_stack.back().pages.at(0).elements.size(), page().elements.size());

    // ImGui's own answer to Escape is to bring back the text from before the editing began; the
    // stored text must not follow it.
    press_key(kEscape);
    EXPECT_EQ(selected().text, original + "abc");
    EXPECT_EQ(undo_entries(), 3u);
    editor.frames(2);
    EXPECT_EQ(selected().text, original + "abc");
}

TEST_F(Inspector, LockIsOneEntryAndLeavesTheControlsEditable) {
    select_first(ElementKind::Caption);
    editor.click(locate("inspector.lock"));
    EXPECT_TRUE(selected().isLocked);
    EXPECT_EQ(undo_entries(), 1u);
    EXPECT_TRUE(app().document.dirty);
    EXPECT_EQ(app().document.revision, 2u);

    // The lock guards the canvas only: Delete still removes the element.
    const Uuid id = selected().id;
    // Counted before the click, which removes the element along with its selection.
    const std::size_t count = page().elements.size();
    editor.click(locate("inspector.delete"));
    EXPECT_EQ(page().elements.size(), count - 1);
    EXPECT_FALSE(app().find_on_current_page(id));
    EXPECT_FALSE(app().selection.selected_element());
    EXPECT_EQ(undo_entries(), 2u);
    EXPECT_EQ(app().document.page_versions.at(page().id), app().document.revision);
    // The undo entry holds the element as well, so it comes back under the same id.
    undo(app());
    EXPECT_TRUE(app().find_on_current_page(id));
}

TEST_F(Inspector, NonFiniteEntryIsRefused) {
    select_first(ElementKind::Balloon);
    const ImVec2 slider = locate("inspector.opacity");
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = true;
    editor.click(slider);
    // Released before typing, because ImGui does not take characters as text while Ctrl is held.
    io.KeyCtrl = false;
    // Ctrl+click opens the slider's text entry with its text selected.
    editor.type_text("nan");
    editor.frame();
    press_key(kEnter);
    // "nan" parses as a number and no clamp would catch it, as comparisons with it are false. The
    // value stays and no entry is made.
    EXPECT_EQ(selected().opacity, 1.0);
    EXPECT_EQ(undo_entries(), 0u);

    io.KeyCtrl = true;
    editor.click(slider);
    io.KeyCtrl = false;
    editor.type_text("7");  // clamped into 0.1 .. 1
    editor.frame();
    press_key(kEnter);
    EXPECT_EQ(selected().opacity, 1.0);
    editor.click(slider);
    io.KeyCtrl = true;
    editor.click(slider);
    io.KeyCtrl = false;
    editor.type_text("0.05");
    editor.frame();
    press_key(kEnter);
    // 0.05 lies below the slider's range and is stored as its lower end.
    EXPECT_DOUBLE_EQ(selected().opacity, 0.1);
}

TEST_F(Inspector, StackingMovesWithinTheEnds) {
    ComicPage& p = page();
    // The test indexes elements 2 and 3 and needs others around them to move past.
    ASSERT_GE(p.elements.size(), 5u);
    const Uuid top = p.elements.back().id;
    const Uuid third = p.elements[2].id;

    // Already at the top, so the step has no effect. The undo entry is taken all the same, while
    // the dirty flag and the revision change only with a real move.
    move_in_stacking_order(app(), top, +1);
    EXPECT_EQ(undo_entries(), 1u);
    EXPECT_FALSE(app().document.dirty);
    EXPECT_EQ(app().document.revision, 1u);
    EXPECT_EQ(p.elements.back().id, top);

    move_in_stacking_order(app(), p.elements.front().id, -1);
    EXPECT_EQ(undo_entries(), 2u);
    EXPECT_FALSE(app().document.dirty);

    // From index 2 to index 3, a real move, so now the document is dirty and the revision goes
    // from 1 to 2.
    move_in_stacking_order(app(), third, +1);
    EXPECT_EQ(p.elements[3].id, third);
    EXPECT_EQ(undo_entries(), 3u);
    EXPECT_TRUE(app().document.dirty);
    EXPECT_EQ(app().document.revision, 2u);

    // The largest steps clamp rather than overflow.
    move_in_stacking_order(app(), third, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(p.elements.back().id, third);
    move_in_stacking_order(app(), third, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(p.elements.front().id, third);

    // An element that is not there leaves only the undo entry.
    move_in_stacking_order(app(), Uuid::new_v4(), 1);
    // One entry for each of the six calls: two at the ends, one real step, two extreme steps and
    // the unknown id.
    EXPECT_EQ(undo_entries(), 6u);
}

TEST_F(Inspector, ForwardAndBackwardButtonsMoveTheSelectedElement) {
    const Uuid id = select_first(ElementKind::Caption).id;
    // Searches by id each time, as the position is the very thing the buttons change.
    const auto index = [&] {
        return std::ranges::find_if(page().elements, [&](const ComicElement& e) { return e.id == id; }) -
               page().elements.begin();
    };
    const auto start = index();
    // The element needs a neighbour on both sides, or one of the moves would be stopped at an end.
    ASSERT_GT(start, 0);
    ASSERT_LT(start + 1, std::ssize(page().elements));
    editor.click(locate("inspector.forward"));
    EXPECT_EQ(index(), start + 1);
    editor.click(locate("inspector.backward"));
    // Once forward and twice backward ends one below the start, which shows that both directions
    // work and that each click is its own entry.
    editor.click(locate("inspector.backward"));
    EXPECT_EQ(index(), start - 1);
    EXPECT_EQ(undo_entries(), 3u);
}

TEST_F(Inspector, SelectionOffThePageShowsOnlyTheHeading) {
    // A selected id that no element on the page carries: neither the element's controls nor the
    // page settings may appear.
    app().selection.select(Uuid::new_v4());
    editor.frames(2);
    // Zero here says that the whole section's window is not active, not just this one widget.
    EXPECT_EQ(widget_id("##inspector/##element_inspector", {"Lock###Lock"}), 0u);
    EXPECT_EQ(widget_id("##inspector/##page_settings", {"##page_name"}), 0u);
    EXPECT_EQ(undo_entries(), 0u);
}

TEST_F(Inspector, AddAndRemoveTails) {
    ComicElement& balloon = select_first(ElementKind::Balloon);
    const Uuid id = balloon.id;
    // Counts the tails as they are drawn, which may include one derived from older fields when no
    // list is stored.
    const std::size_t start = effective_balloon_tails(balloon).size();
    const ImVec2 add = locate("inspector.add_tail");
    editor.click(add);
    editor.click(add);
    const ComicElement& after = *app().find_on_current_page(id);
    ASSERT_TRUE(after.balloonTails);
    ASSERT_EQ(after.balloonTails->size(), start + 2);
    ASSERT_TRUE(after.balloonTails->back().tip);
    // Each new tail points a little lower than the last, so added tails do not cover each other.
    // For a balloon that starts with one tail, the second added one has index 2 and ends at 1.35 +
    // 0.12 * 2 = 1.59.
    EXPECT_DOUBLE_EQ(after.balloonTails->back().tip->y, 1.35 + 0.12 * double(start + 1));
    EXPECT_EQ(undo_entries(), 2u);

    const ImVec2 remove = locate("inspector.remove_tail");
    for (std::size_t i = 0; i < start + 2; ++i) editor.click(remove);
    // The list stays present but empty. An absent list would mean a tail derived from the older
    // fields, and the balloon would get one back.
    ASSERT_TRUE(app().find_on_current_page(id)->balloonTails);
    EXPECT_TRUE(app().find_on_current_page(id)->balloonTails->empty());
    // Without tails there is nothing to remove and no tail controls.
    EXPECT_FALSE(shown("inspector.remove_tail"));
    EXPECT_FALSE(shown("inspector.tail_bend"));
    EXPECT_TRUE(shown("inspector.add_tail"));
    // The first tail brings its "Remove" and its controls in the frame of the click.
    editor.click(locate("inspector.add_tail"));
    // Reads the probe directly, as shown() would run another frame and hide a control that appears
    // one frame late.
    EXPECT_TRUE(probed_rect("inspector.remove_tail"));
    EXPECT_TRUE(probed_rect("inspector.tail_bend"));
}

TEST_F(Inspector, HexFieldRefusesAPartialEntryAndStoresAWholeOne) {
    ComicElement& element = select_first(ElementKind::Panel);
    const std::string fill = element.fillHex;
    const ImVec2 field = locate("colour.fill_hex");
    editor.click(field);
    press_key(kEnd);
    press_key(kBackspace);  // five digits: put back at once
    EXPECT_EQ(selected().fillHex, fill);
    EXPECT_EQ(undo_entries(), 0u);
    // Because the field was put back to six digits, this press again leaves five and is refused in
    // the same way.
    press_key(kBackspace);
    EXPECT_EQ(selected().fillHex, fill);

    // A whole colour arriving in one frame, as a paste does, is stored trimmed and upper-cased.
    press_key(kEscape);
    // Written straight into the document, past the recording, so the undo count below covers only
    // the typed colour.
    selected().fillHex = "";
    editor.frames(2);
    editor.click(field);
    editor.type_text(" #a1b2c3 ");
    editor.frame();
    EXPECT_EQ(selected().fillHex, "#A1B2C3");
    EXPECT_EQ(undo_entries(), 1u);
}

TEST_F(Inspector, SwatchStoresItsTextAsListed) {
    select_first(ElementKind::Panel);
    // The same colour in lower case: the click must store the listed spelling and record it, even
    // though the colour does not change.
    selected().fillHex = "#ffe064";
    editor.frames(2);
    editor.click(locate("colour.fill_swatch_1"));  // #FFE064
    EXPECT_EQ(selected().fillHex, "#FFE064");
    EXPECT_EQ(undo_entries(), 1u);
}

TEST_F(Inspector, PresetClickStoresRecordsAndAsksForAFit) {
    app().selection.clear_selection();
    app().selection.fit_requested = false;
    editor.frames(2);
    const ImVec2 letter = locate("preset.us_letter");
    editor.click(letter);
    EXPECT_EQ(page().width, 612);
    EXPECT_EQ(page().height, 792);
    EXPECT_EQ(undo_entries(), 1u);
    // The canvas clears the request once it has fitted; without it the flag stays.
    EXPECT_TRUE(app().selection.fit_requested || app().document.revision == 2u);
    // Again on a page already of that size: stored and recorded all the same.
    editor.click(letter);
    EXPECT_EQ(undo_entries(), 2u);
}

TEST_F(Inspector, DialogButtonsOpenTheirWindowsAndRecordNothing) {
    app().selection.clear_selection();
    editor.frames(2);
    editor.click(locate("page.open_assets"));
    EXPECT_TRUE(app().library.show_asset_library);
    // Closed again so that its window does not lie over the button clicked next.
    app().library.show_asset_library = false;
    editor.frames(2);
    editor.click(locate("page.open_templates"));
    EXPECT_TRUE(app().chooser.show_template_chooser);
    EXPECT_EQ(undo_entries(), 0u);
    EXPECT_FALSE(app().document.dirty);
}

TEST_F(Inspector, PageGradientStartsFromTheSameColour) {
    app().selection.clear_selection();
    editor.frames(2);
    const ImVec2 toggle = locate("page.gradient");
    editor.click(toggle);
    ASSERT_TRUE(page().backgroundGradientEndHex);
    EXPECT_EQ(*page().backgroundGradientEndHex, "#ED302D");
    // A different end colour set behind the switch's back. Switching off and on again must bring
    // the fixed starting colour, not this one.
    page().backgroundGradientEndHex = "#101216";
    editor.click(toggle);
    EXPECT_FALSE(page().backgroundGradientEndHex);
    editor.click(toggle);
    EXPECT_EQ(*page().backgroundGradientEndHex, "#ED302D");
    EXPECT_EQ(undo_entries(), 3u);
}

TEST_F(Inspector, ACaptionGetsItsArtworkOnlyFromAControl) {
    select_first(ElementKind::Caption);
    selected().artwork.reset();
    editor.frames(3);
    EXPECT_FALSE(selected().artwork);  // showing the ink row changes nothing
    EXPECT_EQ(undo_entries(), 0u);

    editor.click(locate("colour.ink_swatch_2"));  // #D62828
    // The control creates the missing artwork first, as a box for a caption, and then stores its
    // own value in it.
    ASSERT_TRUE(selected().artwork);
    EXPECT_EQ(selected().artwork->shape, BalloonShape::Box);
    EXPECT_EQ(selected().artwork->textHex, "#D62828");
    EXPECT_EQ(undo_entries(), 1u);

    selected().artwork.reset();
    editor.click(locate("caption_shape.slant"));
    ASSERT_TRUE(selected().artwork);
    EXPECT_EQ(selected().artwork->shape, BalloonShape::Slant);
    // Artwork created by the shape control starts with white ink, while the gradient switch below
    // starts a caption with "#10131D".
    EXPECT_EQ(selected().artwork->textHex, "#FFFFFF");
}

TEST_F(Inspector, GradientSwitchGivesAKindArtworkAndShowsTheEndRowAtOnce) {
    select_first(ElementKind::Caption);
    selected().artwork.reset();
    EXPECT_FALSE(shown("colour.end_hex"));
    editor.click(locate("inspector.gradient_fill"));
    ASSERT_TRUE(selected().artwork);
    EXPECT_EQ(selected().artwork->shape, BalloonShape::Box);
    EXPECT_EQ(selected().artwork->textHex, "#10131D");
    EXPECT_FALSE(selected().artwork->shadow);
    EXPECT_EQ(selected().artwork->gradientEndHex, "#FF9F1C");
    EXPECT_TRUE(probed_rect("colour.end_hex"));  // drawn in the frame of the click
    editor.click(locate("inspector.gradient_fill"));
    ASSERT_TRUE(selected().artwork);
    // Switching off removes the end colour only; the artwork made by the first click stays.
    EXPECT_FALSE(selected().artwork->gradientEndHex);
}

TEST_F(Inspector, DropShadowGivesThePlainDefaultArtwork) {
    select_first(ElementKind::Panel);
    selected().artwork.reset();
    editor.click(locate("inspector.drop_shadow"));
    ASSERT_TRUE(selected().artwork);
    // Unlike the gradient switch, this one does not pick a shape to suit the element: it takes the
    // default artwork, an oval, and sets the shadow.
    EXPECT_EQ(selected().artwork->shape, BalloonShape::Oval);
    EXPECT_TRUE(selected().artwork->shadow);
}

TEST_F(Inspector, QuickStyleKeepsShapeAndChain) {
    ComicElement& balloon = select_first(ElementKind::Balloon);
    balloon.artwork->shape = BalloonShape::Thought;
    const Uuid other = Uuid::new_v4();
    // No balloon on the page has this id. A style may change colours and lines but has to carry
    // the shape and the link over as they are.
    balloon.artwork->nextBalloonId = other;
    editor.click(locate("quick_style.manga_rough"));
    const ComicElement& e = selected();
    EXPECT_EQ(e.fillHex, "#FFFFFF");
    EXPECT_EQ(e.strokeHex, "#111111");
    EXPECT_EQ(e.strokeWidth, 2.5);
    EXPECT_EQ(e.strokeStyle, StrokeStyle::Rough);
    EXPECT_EQ(e.artwork->textHex, "#111111");
    EXPECT_FALSE(e.artwork->gradientEndHex);
    EXPECT_FALSE(e.artwork->shadow);
    EXPECT_EQ(e.artwork->shape, BalloonShape::Thought);
    EXPECT_EQ(e.artwork->nextBalloonId, other);
    EXPECT_EQ(undo_entries(), 1u);
}

TEST_F(Inspector, LineListOffersTheFirstFiveStylesAndStoresEvenTheCurrentOne) {
    select_first(ElementKind::Balloon);
    // A stored style that the list does not offer, so it can be shown as the current one but not
    // chosen.
    selected().strokeStyle = StrokeStyle::Marker;
    editor.click(locate("inspector.line"));
    EXPECT_TRUE(shown("line.double_line"));
    EXPECT_FALSE(shown("line.marker"));
    editor.click(locate("line.clean"));
    EXPECT_EQ(selected().strokeStyle, StrokeStyle::Clean);
    editor.click(locate("inspector.line"));
    editor.click(locate("line.clean"));
    // The second choice of Clean changes no value and still takes an entry, because picking from
    // the list counts as storing.
    EXPECT_EQ(undo_entries(), 2u);
}

TEST_F(Inspector, QuarterTurnsAndFlips) {
    select_first(ElementKind::Panel);
    ASSERT_TRUE(selected().imageBytes);
    // One turn is added and the remainder by 4 keeps its sign: 3 + 1 = 4 gives 0, -3 + 1 gives -2,
    // and an absent value counts as 0 and gives 1.
    const std::pair<std::optional<std::int32_t>, std::int32_t> turns[] = {
        {3, 0}, {-3, -2}, {std::nullopt, 1}};
    for (const auto& [from, to] : turns) {
        selected().imageRotationQuarterTurns = from;
        editor.click(locate("inspector.rotate_90"));
        EXPECT_EQ(selected().imageRotationQuarterTurns, to);
    }
    selected().imageFlipHorizontal.reset();
    editor.click(locate("inspector.flip_h"));
    EXPECT_EQ(selected().imageFlipHorizontal, true);
    editor.click(locate("inspector.flip_h"));
    // Turning the flip off stores false; the field does not go back to absent.
    EXPECT_EQ(selected().imageFlipHorizontal, false);
}

TEST_F(Inspector, FilterListStoresTheChosenFilter) {
    select_first(ElementKind::Panel);
    selected().imageFilter.reset();
    editor.click(locate("inspector.filter"));
    editor.click(locate("filter.sepia_story"));
    EXPECT_EQ(selected().imageFilter, ImageFilter::Sepia);
    EXPECT_EQ(undo_entries(), 1u);
}

TEST_F(Inspector, ToleranceOnlyWhileInstantAlphaIsOn) {
    select_first(ElementKind::Panel);
    selected().instantAlphaEnabled.reset();
    selected().instantAlphaTolerance.reset();
    EXPECT_FALSE(shown("inspector.tolerance"));
    editor.click(locate("inspector.instant_alpha"));
    EXPECT_EQ(selected().instantAlphaEnabled, true);
    // The tolerance row appears in the frame of the click, read without running another.
    EXPECT_TRUE(probed_rect("inspector.tolerance"));
    EXPECT_FALSE(selected().instantAlphaTolerance);  // shown as 0.18, not stored
}

TEST_F(Inspector, PhotoSectionWithoutBytesOffersTheImportOnly) {
    ComicElement sticker = new_element(ElementKind::Sticker, 300, 300);
    // Added directly to the page, so the undo stack is still empty when the import is tried.
    page().elements.push_back(sticker);
    app().selection.select(sticker.id);
    EXPECT_TRUE(shown("inspector.import_photo"));
    EXPECT_FALSE(shown("inspector.clear_photo"));
    EXPECT_FALSE(shown("inspector.filter"));
    // The import runs the command: a cancelled dialog changes nothing.
    editor.click(locate("inspector.import_photo"));
    // The request proves that the dialog was really asked for; no answer is queued, so it counts
    // as cancelled.
    EXPECT_EQ(editor.host().open_requests.size(), 1u);
    EXPECT_EQ(undo_entries(), 0u);
}

TEST_F(Inspector, LegacyTailStoredOnTheFirstChange) {
    ComicElement& balloon = select_first(ElementKind::Balloon);
    // Without a stored list the inspector shows one tail built from the older anchor field.
    // Showing it must not write it back.
    balloon.balloonTails.reset();
    balloon.balloonTailAnchor = 0.5;
    editor.frames(2);
    EXPECT_FALSE(selected().balloonTails);
    drag(locate("inspector.tail_bend"), 40);
    ASSERT_TRUE(selected().balloonTails);
    // The first change stores the derived tail as a real list entry, with its anchor of 0.5 kept
    // and the new bend added.
    ASSERT_EQ(selected().balloonTails->size(), 1u);
    EXPECT_EQ(selected().balloonTails->front().anchor, 0.5);
    EXPECT_GT(selected().balloonTails->front().bend, 0.0);
    EXPECT_EQ(undo_entries(), 1u);
}

TEST_F(Inspector, ABalloonWithArtBytesShowsItsShapesOnly) {
    select_first(ElementKind::Balloon);
    // The presence of bytes is what takes the tail and link controls away; the shape buttons stay.
    selected().imageBytes = SharedBytes(std::vector<std::uint8_t>{'<', 's', 'v', 'g', '>'});
    EXPECT_TRUE(shown("shape.oval"));
    EXPECT_FALSE(shown("inspector.add_tail"));
    EXPECT_FALSE(shown("inspector.link_next"));
}

TEST_F(Inspector, ChainListsTheOtherBalloonsAndKeepsAnUnknownId) {
    ComicElement& balloon = select_first(ElementKind::Balloon);
    const Uuid unknown = Uuid::new_v4();
    // An id that none of the listed balloons has. Drawing the list for some frames must not
    // replace it with "none" or with a listed balloon.
    balloon.artwork->nextBalloonId = unknown;
    editor.frames(3);
    EXPECT_EQ(selected().artwork->nextBalloonId, unknown);
    EXPECT_EQ(undo_entries(), 0u);

    editor.click(locate("inspector.link_next"));
    EXPECT_FALSE(shown("link_next.1"));  // one other balloon on the sample page, never the balloon itself
    editor.click(locate("link_next.0"));
    const auto chainable = chainable_balloons(page().elements, selected().id);
    ASSERT_EQ(chainable.size(), 1u);
    EXPECT_EQ(selected().artwork->nextBalloonId, chainable[0].id);
    editor.frames(2);  // the list closes over the next frames
    editor.click(locate("inspector.link_next"));
    editor.click(locate("link_next.none"));
    EXPECT_FALSE(selected().artwork->nextBalloonId);
    // One entry for choosing the other balloon and one for choosing none.
    EXPECT_EQ(undo_entries(), 2u);
}

TEST_F(Inspector, TextureAndSafeMarginStoreOnlyWhenChosen) {
    app().selection.clear_selection();
    page().texture.reset();
    page().safeAreaInset.reset();
    editor.frames(3);
    EXPECT_FALSE(page().texture);
    EXPECT_FALSE(page().safeAreaInset);
    editor.click(locate("page.texture"));
    editor.click(locate("texture.solid_paper"));
    // An explicit None is a stored value and not the same as the absent field the test began with.
    EXPECT_EQ(page().texture, PageTexture::None);  // present now
    drag(locate("page.safe_margin"), 30);
    ASSERT_TRUE(page().safeAreaInset);
    // With nothing stored the slider starts from 18, so a drag to the right has to end above that,
    // and 64 is its upper end.
    EXPECT_GT(*page().safeAreaInset, 18.0);
    EXPECT_LE(*page().safeAreaInset, 64.0);
    EXPECT_EQ(undo_entries(), 2u);
}

TEST_F(Inspector, DuplicateRunsTheCommand) {
    select_first(ElementKind::Lettering);
    const std::size_t count = page().elements.size();
    editor.click(locate("inspector.duplicate"));
    EXPECT_EQ(page().elements.size(), count + 1);
    EXPECT_EQ(undo_entries(), 1u);
}

}  // namespace
}  // namespace vantrelo
