// The canvas and the page list in whole editor frames: pointer gestures give
// one undo step each, inline editing keeps its typing as one step, and the
// texture caches render again only when what they show changed.
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <thread>

#include "editor/canvas/viewport.h"
#include "editor/document/commands.h"
#include "editor/harness.h"
#include "editor/layout_probe.h"
#include "editor/panels/page_list.h"
#include "editor/textures/stamps.h"
#include "editor/textures/texture_caches.h"
#include "photo_fixtures.h"
#include "vantrelo/fonts.h"

namespace vantrelo {
namespace {

using testing::HeadlessEditor;

// The canvas panel's rectangle in the harness's 1440 x 900 display.
ScreenRect canvas_rect(EditorApp& app) {
    const float left = app.panels.left_width, right = app.panels.right_width;
    const float bottom = 900 - kStatusBarHeight - (app.panels.show_shelf ? kShelfHeight : 0);
    return {ImVec2(left, kTopBarHeight), ImVec2(1440 - right, bottom)};
}

ImVec2 screen_centre_of(EditorApp& app, const ComicElement& e) {
    const ComicPage& page = *app.current_page();
    const ImVec2 origin = page_origin_on_screen(canvas_rect(app), page, app.canvas.zoom, app.canvas.pan);
    return element_screen_frame(e, origin, app.canvas.zoom).center();
}

const ComicElement& first_of_kind(EditorApp& app, ElementKind kind) {
    for (const ComicElement& e : app.current_page()->elements) {
        if (e.kind == kind && !e.isLocked) return e;
    }
    throw std::runtime_error("no such element");
}

// Frames until the worker has delivered everything asked for.
void settle(HeadlessEditor& h) {
    ASSERT_TRUE(h.settle_pictures()) << "renders never settled";
}

// Presses at `from`, moves to `to` in `steps` frames, releases unless told to hold.
void drag_pointer(HeadlessEditor& h, ImVec2 from, ImVec2 to, int steps, bool release = true) {
    h.move_mouse(from);
    h.frame();
    h.press_mouse();
    h.frame();
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        h.move_mouse(ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        h.frame();
    }
    if (!release) return;
    h.release_mouse();
    h.frame();
}

void double_click(HeadlessEditor& h, ImVec2 at) {
    h.move_mouse(at);
    h.frame();
    for (int i = 0; i < 2; ++i) {
        h.press_mouse();
        h.frame();
        h.release_mouse();
        h.frame();
    }
}

platform::FrameInput key(platform::Key k, bool ctrl = false) {
    platform::FrameInput input;
    platform::KeyEvent event;
    event.key = k;
    event.modifiers.ctrl = ctrl;
    input.keys.push_back(event);
    return input;
}

// A fresh editor whose canvas has fitted the sample page.
class CanvasFrames : public ::testing::Test {
  protected:
    void SetUp() override { h.frames(2); }
    HeadlessEditor h;
    EditorApp& app = h.app();
};

TEST_F(CanvasFrames, ADragGivesOneUndoStepAndAClickNone) {
    const ComicElement& balloon = first_of_kind(app, ElementKind::Balloon);
    const Uuid id = balloon.id;
    const CanvasPoint before = balloon.frame.origin;
    const ImVec2 at = screen_centre_of(app, balloon);

    h.click(at);
    EXPECT_EQ(app.selection.selected_element(), id);
    EXPECT_TRUE(app.document.undo_stack.empty());
    EXPECT_FALSE(app.document.dirty);
    h.frames(30);  // past the double-click time

    drag_pointer(h, at, ImVec2(at.x + 60, at.y + 37), 8);
    EXPECT_EQ(app.document.undo_stack.size(), 1u);
    EXPECT_EQ(app.canvas.drag.kind, CanvasDrag::Kind::Idle);
    EXPECT_TRUE(app.canvas.snap_guides_x.empty());
    const ComicElement* moved = app.find_on_current_page(id);
    ASSERT_TRUE(moved);
    // The whole pointer movement from the press, give or take a snap.
    EXPECT_NEAR(moved->frame.origin.x - before.x, 60 / app.canvas.zoom, 5.01);
    EXPECT_NEAR(moved->frame.origin.y - before.y, 37 / app.canvas.zoom, 5.01);
    EXPECT_EQ(app.selection.selected_element(), id) << "the release after a drag is no click";
    undo(app);
    EXPECT_EQ(app.find_on_current_page(id)->frame.origin, before);
}

TEST_F(CanvasFrames, AResizeReleasedOutsideTheElementKeepsItSelected) {
    const ComicElement& balloon = first_of_kind(app, ElementKind::Balloon);
    const Uuid id = balloon.id;
    const double width = balloon.frame.size.width;
    h.click(screen_centre_of(app, balloon));
    const ImVec2 origin =
        page_origin_on_screen(canvas_rect(app), *app.current_page(), app.canvas.zoom, app.canvas.pan);
    const ScreenRect frame = element_screen_frame(*app.find_on_current_page(id), origin, app.canvas.zoom);
    const ImVec2 handle(frame.max.x, frame.center().y);  // the right edge's handle
    drag_pointer(h, handle, ImVec2(handle.x + 80, handle.y + 200), 8, false);
    EXPECT_TRUE(app.caches.artwork_textures.at(id).draft) << "a reshaping drag draws drafts";
    h.release_mouse();
    h.frame();
    h.frame();
    EXPECT_FALSE(app.caches.artwork_textures.at(id).draft) << "the full preview once the drag is over";
    EXPECT_NEAR(app.find_on_current_page(id)->frame.size.width, width + 80 / app.canvas.zoom, 1e-3);
    EXPECT_EQ(app.selection.selected_element(), id);
    EXPECT_EQ(app.document.undo_stack.size(), 1u);
}

TEST_F(CanvasFrames, InlineEditingKeepsItsTypingAsOneUndoStep) {
    const ComicElement& caption = first_of_kind(app, ElementKind::Caption);
    const Uuid id = caption.id;
    const std::string original = caption.text;
    const ImVec2 at = screen_centre_of(app, caption);
    double_click(h, at);
    ASSERT_EQ(app.selection.inline_edit, id);
    EXPECT_EQ(app.document.undo_stack.size(), 1u);
    h.frames(2);  // the focus request acts in the next frame
    h.type_text("x");
    h.frame();
    h.type_text("yz");
    h.frame();
    EXPECT_EQ(app.find_on_current_page(id)->text, original + "xyz") << "typed at the end of the text";
    EXPECT_EQ(app.document.undo_stack.size(), 1u);
    h.frame(key(platform::Key::Escape));
    EXPECT_FALSE(app.selection.inline_edit);
    h.frames(2);
    EXPECT_EQ(app.find_on_current_page(id)->text, original + "xyz");
    undo(app);
    EXPECT_EQ(app.find_on_current_page(id)->text, original);

    // A second session is a new field: its cursor starts at the end again.
    h.frames(30);  // past the double-click time
    double_click(h, at);
    h.frames(2);
    h.type_text("!");
    h.frame();
    h.frame(key(platform::Key::Enter, true));
    EXPECT_FALSE(app.selection.inline_edit);
    EXPECT_EQ(app.find_on_current_page(id)->text, original + "!");
}

TEST_F(CanvasFrames, ThumbnailsRenderAgainOnlyWhenTheirPageChanges) {
    add_page(app, 0);
    app.document.project.pages.push_back(new_page(2));
    settle(h);
    const int first = app.caches.renders.thumbnails_rendered();
    EXPECT_EQ(first, int(app.document.project.pages.size()));
    EXPECT_EQ(app.caches.thumbnail_textures.size(), app.document.project.pages.size());
    h.frames(5);
    EXPECT_EQ(app.caches.renders.thumbnails_rendered(), first);
    // A page switch renders nothing.
    app.selection.current_page = 1;
    settle(h);
    EXPECT_EQ(app.caches.renders.thumbnails_rendered(), first);
    mark_page_changed(app);
    settle(h);
    EXPECT_EQ(app.caches.renders.thumbnails_rendered(), first + 1);
}

TEST_F(CanvasFrames, PreviewsRenderAgainOnlyWhenTheirStampChanges) {
    settle(h);
    const int first = app.caches.previews_rendered;
    EXPECT_GT(first, 0);
    h.frames(3);
    EXPECT_EQ(app.caches.previews_rendered, first);
    ComicElement* balloon = app.find_on_current_page(first_of_kind(app, ElementKind::Balloon).id);
    balloon->frame.origin.x += 1;
    h.frame();
    EXPECT_EQ(app.caches.previews_rendered, first) << "a move keeps the preview";
    balloon->frame.size.width += 1;
    h.frame();
    EXPECT_EQ(app.caches.previews_rendered, first + 1);
    h.frame();
    EXPECT_EQ(app.caches.previews_rendered, first + 1);
}

std::vector<std::uint8_t> grey_png(std::uint8_t grey) {
    return fixtures::encode_grey_png(8, grey);
}

TEST_F(CanvasFrames, AnUndoToAnotherPhotoOfTheSameLengthShowsThatPhoto) {
    // Two photos whose files have the same length.
    const std::vector<std::uint8_t> a = grey_png(40);
    std::vector<std::uint8_t> b;
    for (int g = 41; g < 256 && b.size() != a.size(); ++g) b = grey_png(std::uint8_t(g));
    ASSERT_EQ(a.size(), b.size());

    ComicElement* panel = app.find_on_current_page(first_of_kind(app, ElementKind::Panel).id);
    const Uuid id = panel->id;
    attach_element_photo(*panel, a);
    settle(h);
    const void* shown_a = app.caches.photo_textures.at(id).texture->id();

    push_undo(app);
    attach_element_photo(*app.find_on_current_page(id), b);
    mark_page_changed(app);
    settle(h);
    const StampedTexture& entry_b = app.caches.photo_textures.at(id);
    EXPECT_NE(entry_b.texture->id(), shown_a);
    EXPECT_EQ(entry_b.bytes.lock(), app.find_on_current_page(id)->imageBytes->shared());

    undo(app);
    settle(h);
    const StampedTexture& entry = app.caches.photo_textures.at(id);
    EXPECT_EQ(entry.bytes.lock(), app.find_on_current_page(id)->imageBytes->shared())
        << "the texture is of the photo the element holds now";
}

TEST(CanvasPhotoTextures, ALateResultOfAnUndoneSettingKeepsThePictureShown) {
    // Without a worker thread each photo is made when asked and taken at the next frame's start.
    testing::FakeHost host;
    host.fail_thread_start = true;
    TextureCaches caches;
    const RenderFonts fonts = load_render_fonts();
    ComicPage page = new_page(1);
    ComicElement panel = new_element(ElementKind::Panel, 100, 100);
    attach_element_photo(panel, fixtures::encode_grey_png(8, 90));
    page.elements = {panel};
    ComicElement& shown = page.elements[0];
    auto frame = [&](bool results_arrive) {
        if (results_arrive) take_finished_renders(caches, host);
        return prepare_page_textures(caches, host, page, fonts);
    };
    frame(true);
    ASSERT_EQ(frame(true).photos.size(), 1u);
    EXPECT_EQ(caches.renders.photos_rendered(), 1);

    const ComicElement before = shown;
    shown.imageFilter = ImageFilter::Noir;  // processed...
    frame(true);
    shown = before;  // ...and undone before the result arrives
    EXPECT_EQ(frame(false).photos.size(), 1u);
    frame(true);
    EXPECT_EQ(caches.photo_textures.at(shown.id).stamp, photo_stamp(shown))
        << "the picture of the setting the element has";
    frame(true);
    EXPECT_EQ(caches.renders.photos_rendered(), 2) << "nothing made again";
}

TEST(CanvasPhotoTextures, ADroppedPhotoIsMadeOnce) {
    testing::FakeHost host;
    TextureCaches caches;
    const RenderFonts fonts = load_render_fonts();
    ComicPage page = new_page(1);
    page.elements = {new_element(ElementKind::Panel, 100, 100)};
    ComicElement& panel = page.elements[0];
    attach_element_photo(panel, fixtures::encode_grey_png(8, 90));
    prepare_page_textures(caches, host, page, fonts);
    caches.renders.wait_idle();
    take_finished_renders(caches, host);
    ASSERT_EQ(caches.renders.photos_rendered(), 1);

    // The drop's frame asks for the new photo; the next frame drops the old entries first.
    attach_element_photo(panel, fixtures::encode_grey_png(2400, 60));
    prepare_page_textures(caches, host, page, fonts);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a frame later, the worker is on it
    TextureInvalidation dropped;
    dropped.element_photos = {panel.id};
    apply_texture_invalidation(caches, dropped);
    take_finished_renders(caches, host);
    prepare_page_textures(caches, host, page, fonts);
    caches.renders.wait_idle();
    take_finished_renders(caches, host);
    EXPECT_EQ(caches.renders.photos_rendered(), 2) << "the photo being made is not asked for again";
    EXPECT_TRUE(prepare_page_textures(caches, host, page, fonts).photos.count(panel.id));
}

TEST(PageThumbnails, ADeletedPageLeavesNoThumbnailBehind) {
    testing::FakeHost host;
    host.fail_thread_start = true;  // made when asked, taken at the next frame's start
    TextureCaches caches;
    const std::vector<ComicPage> pages = {new_page(1), new_page(2)};
    const std::unordered_map<Uuid, std::uint64_t, UuidHash> versions;
    page_thumbnails(caches, host, pages, versions, 0);
    // The second page is deleted before its thumbnail arrives.
    forget_page_textures(caches, pages[1].id);
    take_finished_renders(caches, host);
    EXPECT_TRUE(caches.thumbnail_textures.count(pages[0].id));
    EXPECT_FALSE(caches.thumbnail_textures.count(pages[1].id));
}

TEST_F(CanvasFrames, AFailedThumbnailShowsNoPictureRatherThanAStaleOne) {
    settle(h);
    const Uuid page = app.document.project.pages[0].id;
    ASSERT_TRUE(app.caches.thumbnail_textures.count(page));
    h.host().fail_texture_upload = true;
    mark_page_changed(app);
    settle(h);
    EXPECT_FALSE(app.caches.thumbnail_textures.count(page));
    const int tried = app.caches.renders.thumbnails_rendered();
    h.frames(3);
    EXPECT_EQ(app.caches.renders.thumbnails_rendered(), tried) << "not tried again until the page changes";
}

TEST_F(CanvasFrames, PageNamesShowAsTyped) {
    enable_layout_probe(std::nullopt);
    // Format directives and id separators in a name are only text.
    app.document.project.pages[0].name = "%s%n%d";
    ComicPage second = new_page(2);
    second.name = "A##B###C";
    app.document.project.pages.push_back(second);
    settle(h);  // the cards grow when their thumbnails arrive
    const auto title = probed_rect("pages.title.1");
    ASSERT_TRUE(title);
    h.click(title->centre());
    EXPECT_EQ(app.selection.current_page, 1u);
    EXPECT_TRUE(app.document.undo_stack.empty()) << "showing a page is no change";
    settle(h);
    ASSERT_TRUE(probed_rect("pages.delete.1"));
    h.click(probed_rect("pages.delete.1")->centre());
    EXPECT_EQ(app.document.project.pages.size(), 1u);
    EXPECT_EQ(app.document.undo_stack.size(), 1u);
    h.frame();
    EXPECT_FALSE(probed_rect("pages.delete.0")) << "the last page has no Del";
    EXPECT_TRUE(probed_rect("pages.duplicate.0"));

    // "+ Blank" adds a page after the cards of this frame were drawn.
    h.click(probed_rect("pages.add_blank")->centre());
    h.frame();
    EXPECT_EQ(app.document.project.pages.size(), 2u);
    EXPECT_EQ(app.selection.current_page, 1u);
    EXPECT_TRUE(probed_rect("pages.card.1"));
}

TEST_F(CanvasFrames, PageListSpacesMatchTheLayout) {
    enable_layout_probe(std::nullopt);
    settle(h);
    const auto list = probed_rect("page_list");
    const auto heading = probed_rect("pages.add_blank");
    const auto card = probed_rect("pages.card.0");
    const auto thumbnail = probed_rect("pages.thumbnail.0");
    ASSERT_TRUE(list && heading && card && thumbnail);
    // The heading row 6 points below the top of the panel's content.
    EXPECT_FLOAT_EQ(heading->min.y - list->min.y - ImGui::GetStyle().WindowPadding.y, 6.0f);
    // The card's inner margin.
    EXPECT_FLOAT_EQ(thumbnail->min.x - card->min.x, 8.0f);
    EXPECT_FLOAT_EQ(thumbnail->min.y - card->min.y, 8.0f);
    EXPECT_FLOAT_EQ(thumbnail->max.x - thumbnail->min.x, 92.0f);
}

TEST_F(CanvasFrames, ThumbnailHeightKeepsThePageProportionsWithinLimits) {
    struct Case {
        unsigned w, h;
        float shown;
    } cases[] = {{102, 132, 92.0f * 132 / 102}, {183, 62, 48}, {102, 183, 130}, {0, 0, 48}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(thumbnail_display_height(c.w, c.h), c.shown) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace vantrelo
