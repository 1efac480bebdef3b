// The canvas gestures as edits of a bare workspace: selection, one undo step
// per drag, drags that outlive their tail or point, and photo drops.
#include <gtest/gtest.h>

#include <fstream>

#include "editor/canvas/interaction.h"
#include "editor/canvas/photo_drop.h"
#include "editor/document/commands.h"
#include "photo_fixtures.h"
#include "test_folder.h"

namespace vantrelo {
namespace {

// Page units are screen points: origin (0, 0), zoom 1.
const CanvasView kView{ImVec2(0, 0), 1.0f};

// Each test builds its own one-page workspace: a 300 x 300 panel at (0, 0), and above it in the
// element order a balloon covering x 400 to 500 and y 400 to 460. The two never overlap, so a
// press inside one cannot hit the other, and (1000, 1000) misses both.
struct Fixture {
    Workspace ws;
    CanvasState canvas;
    Fixture() {
        ComicPage page = new_page(1);
        ComicElement panel = new_element(ElementKind::Panel, 0, 0);
        panel.frame = {{0, 0}, {300, 300}};
        ComicElement balloon = new_element(ElementKind::Balloon, 0, 0);
        balloon.frame = {{400, 400}, {100, 60}};
        page.elements = {panel, balloon};
        ws.document.project.pages.push_back(std::move(page));
    }
    // Both accessors index the live element list on each call, because a stored reference would
    // dangle once the list grows or is replaced. balloon() needs two elements on the page, so it
    // must not be called after the balloon has been removed.
    ComicElement& panel() { return ws.document.project.pages[0].elements[0]; }
    ComicElement& balloon() { return ws.document.project.pages[0].elements[1]; }
};

// Different grey values must give different bytes, since the replacement test tells the old photo
// from the new one that way.
std::vector<std::uint8_t> png_bytes(std::uint8_t grey) {
    return fixtures::encode_grey_png(4, grey);
}

TEST(CanvasGestures, AClickSelectsWithoutAnUndoStep) {
    Fixture f;
    // Set beforehand so that the click has corner editing to switch off when the selection moves
    // to the balloon.
    f.ws.selection.corner_edit = true;
    canvas_click(f.ws, kView, ImVec2(450, 420));
    EXPECT_EQ(f.ws.selection.selected_element(), f.balloon().id);
    EXPECT_FALSE(f.ws.selection.corner_edit);
    canvas_click(f.ws, kView, ImVec2(1000, 1000));
    EXPECT_FALSE(f.ws.selection.selected_element());
    EXPECT_TRUE(f.ws.document.undo_stack.empty());
    EXPECT_FALSE(f.ws.document.dirty);
}

TEST(CanvasGestures, AMoveActsFromThePressAndPushesOneUndoStep) {
    Fixture f;
    canvas_drag_start(f.ws, f.canvas, kView, ImVec2(410, 410));
    ASSERT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::Move);
    // Five steps, each measured from the press at (410, 410) and not from the step before. The
    // last one gives 460 - 410 = 50 across and 430 - 410 = 20 down, so the balloon ends at (450,
    // 420). Adding up the offsets of all five steps would move it 150 across.
    for (float x = 420; x <= 460; x += 10) canvas_drag_step(f.ws, f.canvas, kView, ImVec2(x, 430));
    EXPECT_DOUBLE_EQ(f.balloon().frame.origin.x, 450);
    EXPECT_DOUBLE_EQ(f.balloon().frame.origin.y, 420);
    EXPECT_EQ(f.ws.document.undo_stack.size(), 1u);
    canvas_drag_end(f.canvas);
    EXPECT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::Idle);
    undo(f.ws);
    // The position before the press, not that of the last step but one: a single undo takes back
    // the whole drag.
    EXPECT_DOUBLE_EQ(f.ws.document.project.pages[0].elements[1].frame.origin.x, 400);
}

TEST(CanvasGestures, APressNearACornerOfAnUnselectedElementMovesIt) {
    Fixture f;
    // Within 10 points of the balloon's top-left corner but not selected: no resize.
    canvas_drag_start(f.ws, f.canvas, kView, ImVec2(402, 402));
    EXPECT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::Move);
    // Ending without a step leaves the balloon at (400, 400), so the next press meets the same
    // corner handle. The only difference is the selection made by the first press.
    canvas_drag_end(f.canvas);
    // Selected now: the same press resizes.
    canvas_drag_start(f.ws, f.canvas, kView, ImVec2(402, 402));
    EXPECT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::Resize);
}

TEST(CanvasGestures, ALockedElementIsOnlySelected) {
    Fixture f;
    f.balloon().isLocked = true;
    canvas_drag_start(f.ws, f.canvas, kView, ImVec2(450, 420));
    EXPECT_EQ(f.ws.selection.selected_element(), f.balloon().id);
    EXPECT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::Idle);
    EXPECT_TRUE(f.ws.document.undo_stack.empty());
}

TEST(CanvasGestures, DragsWhoseTailOrPointIsGoneEnd) {
    Fixture f;
    // Handles are tried only on the selected element. The tips at y 520 lie below the balloon's
    // frame, which ends at 460, so without the selection this press would hit nothing.
    f.ws.selection.select(f.balloon().id);
    ComicBalloonTail tail = new_balloon_tail();
    tail.tip = CanvasPoint{0.5, 2.0};  // at (450, 520)
    f.balloon().balloonTails = std::vector{tail, tail};
    f.balloon().balloonTails->at(1).tip = CanvasPoint{1.0, 2.0};  // at (500, 520)
    canvas_drag_start(f.ws, f.canvas, kView, ImVec2(500, 520));
    ASSERT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::TailTip);
    ASSERT_EQ(f.canvas.drag.index, 1u);
    canvas_drag_step(f.ws, f.canvas, kView, ImVec2(550, 560));
    // The tip is kept as a fraction of the frame: (550 - 400) / 100 = 1.5.
    EXPECT_DOUBLE_EQ(f.balloon().balloonTails->at(1).tip->x, 1.5);
    // The list shrank under the drag (an undo, an edit elsewhere).
    f.balloon().balloonTails->pop_back();
    // The drag still holds index 1 while one tail is left. The step has to check the index against
    // the current list, or it would write past its end.
    canvas_drag_step(f.ws, f.canvas, kView, ImVec2(560, 560));
    EXPECT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::Idle);
    EXPECT_EQ(f.balloon().balloonTails->size(), 1u);

    f.ws.selection.select(f.panel().id);
    f.ws.selection.corner_edit = true;
    // The panel's bottom-right corner, where a resize handle sits too. Corner editing makes the
    // corner point win, and with no points set the unit square supplies it as index 2.
    canvas_drag_start(f.ws, f.canvas, kView, ImVec2(300, 300));
    ASSERT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::CornerPoint);
    EXPECT_EQ(f.canvas.drag.index, 2u);
    // Two points leave the dragged index 2 out of range. The size check below shows that the step
    // does not grow the list to fit it.
    f.panel().freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0}};
    canvas_drag_step(f.ws, f.canvas, kView, ImVec2(310, 310));
    EXPECT_EQ(f.canvas.drag.kind, CanvasDrag::Kind::Idle);
    EXPECT_EQ(f.panel().freeformPoints->size(), 2u);
}

TEST(CanvasGestures, AnElementGoneDuringADragIsLeftAlone) {
    Fixture f;
    canvas_drag_start(f.ws, f.canvas, kView, ImVec2(450, 420));
    f.ws.document.project.pages[0].elements.pop_back();
    // Read after the removal, so that only the step could still change it.
    const std::uint64_t revision = f.ws.document.revision;
    canvas_drag_step(f.ws, f.canvas, kView, ImVec2(500, 500));
    EXPECT_EQ(f.ws.document.revision, revision);
}

TEST(CanvasGestures, SelectingAnotherElementEndsCornerEditing) {
    Fixture f;
    f.ws.selection.select(f.panel().id);
    f.ws.selection.corner_edit = true;
    canvas_drag_start(f.ws, f.canvas, kView, ImVec2(450, 420));
    EXPECT_FALSE(f.ws.selection.corner_edit);
    f.ws.selection.select(f.panel().id);
    // Switched on again because the press on the balloon cleared it. This time the click lands on
    // the element already selected, so nothing ends the mode.
    f.ws.selection.corner_edit = true;
    canvas_click(f.ws, kView, ImVec2(100, 100));
    EXPECT_TRUE(f.ws.selection.corner_edit) << "a click on the selected panel keeps it";
}

TEST(PhotoDrop, TargetsThePanelUnderTheDropElseTheFirstEmptyPanel) {
    Fixture f;
    const auto bytes = png_bytes(90);
    // On the balloon: not a photo holder, so the first empty panel.
    ASSERT_TRUE(drop_photo(f.ws, bytes, kView, ImVec2(450, 420)));
    EXPECT_TRUE(f.panel().imageBytes);
    EXPECT_EQ(f.ws.selection.selected_element(), f.panel().id);
    EXPECT_EQ(f.ws.document.status->text, "Photo dropped into panel");
    EXPECT_EQ(f.ws.invalidated.element_photos, std::vector<Uuid>{f.panel().id});
    EXPECT_EQ(f.ws.document.undo_stack.size(), 1u);
    // No empty panel left, dropped on nothing: a new image layer in the middle of the page.
    f.ws.chinese_ui = true;
    ASSERT_TRUE(drop_photo(f.ws, bytes, kView, std::nullopt));
    // This reference holds only until the element list changes again, so it is not used after the
    // next drop.
    const ComicElement& added = f.ws.document.project.pages[0].elements.back();
    EXPECT_EQ(added.kind, ElementKind::Image);
    EXPECT_EQ(f.ws.selection.selected_element(), added.id);
    EXPECT_EQ(f.ws.document.status->text, "已添加照片图层");
    // Dropped on the panel that holds a photo: its photo is replaced.
    const auto other = png_bytes(200);
    // A panel under the drop point is taken even when it already holds a photo; being empty
    // matters only when the point gives no target.
    ASSERT_TRUE(drop_photo(f.ws, other, kView, ImVec2(100, 100)));
    EXPECT_EQ(f.panel().imageBytes->bytes(), other);
}

TEST(PhotoDrop, BytesThatDoNotDecodeChangeNothing) {
    Fixture f;
    // Attached directly and not by a drop, so the undo stack and the status are still empty when
    // they are checked below.
    attach_element_photo(f.panel(), png_bytes(90));
    const std::vector<std::uint8_t> good = f.panel().imageBytes->bytes();
    std::vector<std::uint8_t> broken = good;
    // The first half keeps the PNG signature, so looking at the leading bytes alone would accept
    // it.
    broken.resize(broken.size() / 2);
    EXPECT_FALSE(drop_photo(f.ws, broken, kView, ImVec2(100, 100)));
    EXPECT_FALSE(drop_photo(f.ws, {'n', 'o', 'p', 'e'}, kView, ImVec2(100, 100)));
    EXPECT_EQ(f.panel().imageBytes->bytes(), good);
    EXPECT_TRUE(f.ws.document.undo_stack.empty());
    EXPECT_FALSE(f.ws.document.status);
    // The project has one page, so index 5 names none. The bytes are the good ones, which leaves
    // the missing page as the reason for the refusal.
    f.ws.selection.current_page = 5;
    EXPECT_FALSE(drop_photo(f.ws, good, kView, ImVec2(100, 100))) << "no current page";
}

TEST(PhotoDrop, OnlyRegularPhotoFilesAreRead) {
    // Case is ignored and only the last suffix counts: "i.png.txt" ends in .txt, and "png" without
    // a dot has no extension at all.
    struct Case {
        const char* name;
        bool photo;
    } cases[] = {{"a.png", true}, {"b.JPG", true},  {"c.Jpeg", true}, {"d.webp", true}, {"e.bmp", true},
                 {"f.SVG", true}, {"g.gif", false}, {"h", false},     {"png", false},   {"i.png.txt", false}};
    for (const Case& c : cases) EXPECT_EQ(has_photo_extension(c.name), c.photo) << c.name;

    const std::filesystem::path dir = test_support::fresh_test_folder("photo_drop");
    EXPECT_FALSE(read_dropped_file(dir)) << "a folder";
    EXPECT_FALSE(read_dropped_file(dir / "missing.png"));
    const auto bytes = png_bytes(10);
    {
        // The inner scope closes the stream, which flushes the bytes to disk before the file is
        // read back.
        std::ofstream out(dir / "ok.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    EXPECT_EQ(read_dropped_file(dir / "ok.png"), bytes);
    // Past 512 MiB (a sparse file, so nothing is written).
    { std::ofstream out(dir / "huge.png", std::ios::binary); }
    // resize_file needs an existing file, hence the empty one created first. One byte over the
    // limit is the smallest size that must be refused.
    std::filesystem::resize_file(dir / "huge.png", kMaxDroppedFileBytes + 1);
    EXPECT_FALSE(read_dropped_file(dir / "huge.png"));
}

}  // namespace
}  // namespace vantrelo
