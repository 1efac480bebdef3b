// The canvas's geometry without any toolkit: the view, hit tests, snapping,
// the drag maths and the outlines and photo windows the painter uses.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/canvas/canvas_state.h"
#include "editor/canvas/geometry.h"
#include "editor/canvas/hit_test.h"
#include "editor/canvas/interaction.h"
#include "editor/canvas/snapping.h"
#include "editor/canvas/viewport.h"

namespace vantrelo {
namespace {

ComicElement element(ElementKind kind, double x, double y, double w, double h, double rotation = 0) {
    ComicElement e = new_element(kind, 0, 0);
    e.frame = {{x, y}, {w, h}};
    e.rotationDegrees = rotation;
    return e;
}

ComicPage page_with(std::vector<ComicElement> elements) {
    ComicPage page = new_page(1);
    page.width = 612;
    page.height = 792;
    page.elements = std::move(elements);
    return page;
}

TEST(CanvasView, ElementFramesNeverShowSmallerThanEightPoints) {
    const ComicElement thin = element(ElementKind::Panel, 10, 20, 0, 2);
    const ScreenRect r = element_screen_frame(thin, ImVec2(100, 50), 2.0f);
    EXPECT_FLOAT_EQ(r.min.x, 120);
    EXPECT_FLOAT_EQ(r.min.y, 90);
    EXPECT_FLOAT_EQ(r.width(), 8);
    EXPECT_FLOAT_EQ(r.height(), 8);
    const ScreenRect wide =
        element_screen_frame(element(ElementKind::Panel, 0, 0, 100, 50), ImVec2(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(wide.width(), 50);
    EXPECT_FLOAT_EQ(wide.height(), 25);
}

TEST(CanvasView, PageOriginCentresThePageThenPans) {
    const ComicPage page = page_with({});
    const ScreenRect canvas{ImVec2(200, 50), ImVec2(1200, 750)};
    const ImVec2 o = page_origin_on_screen(canvas, page, 0.5f, ImVec2(10, -20));
    EXPECT_FLOAT_EQ(o.x, 700 - 153 + 10);
    EXPECT_FLOAT_EQ(o.y, 400 - 198 - 20);
}

TEST(CanvasView, FitWaitsForARoomyCanvasAndClampsTheZoom) {
    const ComicPage page = page_with({});
    CanvasState view;
    view.pan = ImVec2(30, 40);
    bool requested = true;
    fit_to_view(view, requested, ImVec2(80, 700), &page);
    EXPECT_TRUE(requested) << "80 points wide is not enough";
    EXPECT_FLOAT_EQ(view.zoom, 0.85f);
    fit_to_view(view, requested, ImVec2(1000, 700), &page);
    EXPECT_FALSE(requested);
    EXPECT_NEAR(view.zoom, (700.0f - 64) / 792, 1e-6);
    EXPECT_NEAR(view.zoom, 0.803, 0.001);
    EXPECT_FLOAT_EQ(view.pan.x, 0);
    EXPECT_FLOAT_EQ(view.pan.y, 0);

    struct Case {
        ImVec2 canvas;
        float zoom;
    } cases[] = {{ImVec2(200, 200), 0.35f}, {ImVec2(4000, 4000), 1.5f}};
    for (const Case& c : cases) {
        requested = true;
        fit_to_view(view, requested, c.canvas, &page);
        EXPECT_FLOAT_EQ(view.zoom, c.zoom);
    }
    // Without a page the request is dropped and the view stays.
    view.zoom = 1.1f;
    requested = true;
    fit_to_view(view, requested, ImVec2(1000, 700), nullptr);
    EXPECT_FALSE(requested);
    EXPECT_FLOAT_EQ(view.zoom, 1.1f);
}

TEST(CanvasView, WheelPansOrZoomsPastATenthOfAPoint) {
    CanvasState view;
    view.zoom = 1.0f;
    apply_wheel(view, ImVec2(0, 0.1f), false);
    apply_wheel(view, ImVec2(0, 0.1f), true);
    EXPECT_FLOAT_EQ(view.pan.y, 0);
    EXPECT_FLOAT_EQ(view.zoom, 1.0f);
    apply_wheel(view, ImVec2(0, 0.11f), false);
    EXPECT_NEAR(view.pan.y, 0.088f, 1e-6);
    apply_wheel(view, ImVec2(0, 0.11f), true);
    EXPECT_NEAR(view.zoom, 1.00022f, 1e-6);
    // A notch is 50 points: a zoom of 10 % per notch, clamped to 0.25..2.5.
    EXPECT_FLOAT_EQ(wheel_delta_in_points(0, 1).y, 50);
    for (int i = 0; i < 40; ++i) apply_wheel(view, wheel_delta_in_points(0, -1), true);
    EXPECT_FLOAT_EQ(view.zoom, 0.25f);
    for (int i = 0; i < 40; ++i) apply_wheel(view, wheel_delta_in_points(0, 1), true);
    EXPECT_FLOAT_EQ(view.zoom, 2.5f);
}

TEST(CanvasHitTest, TopMostElementWinsAndRotationTurnsTheFrame) {
    // A 200 x 20 bar turned 90 degrees stands 20 wide and 200 tall about its centre (200, 110).
    ComicPage page = page_with(
        {element(ElementKind::Panel, 0, 0, 400, 400), element(ElementKind::Caption, 100, 100, 200, 20, 90)});
    page.elements[0].isLocked = true;
    const ImVec2 origin(0, 0);
    EXPECT_EQ(element_at_point(page, origin, 1, ImVec2(200, 180)), 1u) << "inside the turned bar";
    EXPECT_EQ(element_at_point(page, origin, 1, ImVec2(120, 110)), 0u)
        << "inside the unturned frame but outside the turned one: the locked panel beneath";
    EXPECT_EQ(element_at_point(page, origin, 1, ImVec2(500, 500)), std::nullopt);
    // Edges count, at any zoom and origin.
    EXPECT_EQ(element_at_point(page, ImVec2(10, 10), 0.5f, ImVec2(210, 210)), 0u);
}

TEST(CanvasHitTest, HandlesAreTriedTailsThenCornersThenResize) {
    ComicElement balloon = element(ElementKind::Balloon, 100, 100, 200, 100);
    // A tip placed on the bottom-right resize handle: the tail wins.
    ComicBalloonTail tail = new_balloon_tail();
    tail.tip = CanvasPoint{1, 1};
    balloon.balloonTails = std::vector{tail};
    auto drag = handle_at_point(balloon, false, ImVec2(0, 0), 1, ImVec2(300, 100 + 100));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->kind, CanvasDrag::Kind::TailTip);
    // The top-left handle, within 10 points.
    drag = handle_at_point(balloon, false, ImVec2(0, 0), 1, ImVec2(106, 107));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->kind, CanvasDrag::Kind::Resize);
    EXPECT_EQ(drag->index, 0u);
    EXPECT_DOUBLE_EQ(drag->start_width, 200);
    EXPECT_FALSE(handle_at_point(balloon, false, ImVec2(0, 0), 1, ImVec2(108, 108)));

    ComicElement panel = element(ElementKind::Panel, 100, 100, 200, 100);
    drag = handle_at_point(panel, true, ImVec2(0, 0), 1, ImVec2(295, 104));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->kind, CanvasDrag::Kind::CornerPoint);
    EXPECT_EQ(drag->index, 1u);
    drag = handle_at_point(panel, false, ImVec2(0, 0), 1, ImVec2(295, 104));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->kind, CanvasDrag::Kind::Resize) << "corner points only while corner editing";
    EXPECT_EQ(drag->index, 2u);
}

TEST(CanvasSnapping, SnapsWithinFiveUnitsToTheEarliestOfTheNearest) {
    ComicPage page = page_with({element(ElementKind::Panel, 0, 400, 100, 50)});
    const Uuid id = page.elements[0].id;
    // Left edge 5 units from the page centre (306) snaps; 5.5 does not.
    SnapResult snap = snap_to_guides(page, id, 301, 400);
    ASSERT_EQ(snap.guides_x, std::vector<double>{306});
    EXPECT_DOUBLE_EQ(snap.offset_x, 5);
    snap = snap_to_guides(page, id, 300.5, 400);
    EXPECT_TRUE(snap.guides_x.empty());
    EXPECT_DOUBLE_EQ(snap.offset_x, 0);
    // The centre onto the page centre.
    snap = snap_to_guides(page, id, 258, 400);
    ASSERT_EQ(snap.guides_x, std::vector<double>{306});
    EXPECT_DOUBLE_EQ(snap.offset_x, -2);

    // Equal distances: the left edge's match (3 from another's left edge at 203)
    // comes before the right edge's (3 from the margin at 594) and wins.
    page.elements.push_back(element(ElementKind::Panel, 203, 10, 10, 10));
    ComicElement& moving = page.elements[0];
    moving.frame.size.width = 391;  // right edge 591: 3 from the margin line at 594
    snap = snap_to_guides(page, id, 200, 600);
    ASSERT_EQ(snap.guides_x.size(), 1u);
    EXPECT_DOUBLE_EQ(snap.guides_x[0], 203);
    EXPECT_DOUBLE_EQ(snap.offset_x, 3);
    // Y snaps on its own: the top edge at 16 is 2 from the margin line but 1
    // from the other element's centre at 15.
    snap = snap_to_guides(page, id, 200, 16);
    ASSERT_EQ(snap.guides_y, std::vector<double>{15});
    EXPECT_DOUBLE_EQ(snap.offset_y, -1);

    EXPECT_TRUE(snap_to_guides(page, Uuid::new_v4(), 301, 400).guides_x.empty());
    page.safeAreaInset = 40;
    snap = snap_to_guides(page, id, 37, 600);
    ASSERT_EQ(snap.guides_x, std::vector<double>{40});
}

TEST(CanvasDragMaths, ResizeFollowsTheHandleTable) {
    const CanvasRect start{{100, 100}, {200, 100}};
    const CanvasPoint d{10, 20};
    struct Case {
        std::size_t handle;
        CanvasRect expected;
    } cases[] = {
        {0, {{110, 120}, {190, 80}}},  {1, {{100, 120}, {200, 80}}},  {2, {{100, 120}, {210, 80}}},
        {3, {{100, 100}, {210, 100}}}, {4, {{100, 100}, {210, 120}}}, {5, {{100, 100}, {200, 120}}},
        {6, {{110, 100}, {190, 120}}}, {7, {{110, 100}, {190, 100}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resized_frame(c.handle, start, d), c.expected) << "handle " << c.handle;
    }
    // The left handle dragged past the right edge: 28 wide, the right edge unmoved.
    const CanvasRect past = resized_frame(7, start, {500, 0});
    EXPECT_DOUBLE_EQ(past.size.width, 28);
    EXPECT_DOUBLE_EQ(past.origin.x + past.size.width, 300);
    EXPECT_DOUBLE_EQ(resized_frame(5, start, {0, -500}).size.height, 28);
}

TEST(CanvasDragMaths, TailTipsAndCornerPointsStayWithinTheirBounds) {
    const ComicElement e = element(ElementKind::Balloon, 100, 100, 200, 100);
    const CanvasPoint tip = tail_tip_at(e, {150, 250});
    EXPECT_DOUBLE_EQ(tip.x, 0.25);
    EXPECT_DOUBLE_EQ(tip.y, 1.5);
    EXPECT_EQ(tail_tip_at(e, {1e6, -1e6}), (CanvasPoint{5, -4}));
    // In a turned balloon the tip is in the unturned frame's fractions.
    const ComicElement turned = element(ElementKind::Balloon, 100, 100, 200, 100, 90);
    const CanvasPoint below = tail_tip_at(turned, {200 - 100, 150});  // 100 left of the centre
    EXPECT_NEAR(below.x, 0.5, 1e-9);
    EXPECT_NEAR(below.y, 1.5, 1e-9);
    // The screen handle of that tip lands back where it was dragged.
    ComicElement with_tip = turned;
    ComicBalloonTail tail = new_balloon_tail();
    tail.tip = below;
    with_tip.balloonTails = std::vector{tail};
    const auto handles = tail_tip_handles(with_tip, ImVec2(0, 0), 1);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_NEAR(handles[0].second.x, 100, 1e-3);
    EXPECT_NEAR(handles[0].second.y, 150, 1e-3);

    const ComicElement panel = element(ElementKind::Panel, 100, 100, 200, 100);
    EXPECT_EQ(corner_point_at(panel, {150, 125}), (CanvasPoint{0.25, 0.25}));
    EXPECT_EQ(corner_point_at(panel, {-1000, 1000}), (CanvasPoint{-0.35, 1.35}));
}

TEST(CanvasGeometry, FreeformHandlesUseTheUnitSquareWhenUnset) {
    ComicElement panel = element(ElementKind::Panel, 10, 20, 100, 50);
    auto points = freeform_handle_points(panel, ImVec2(0, 0), 2);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[2].second.x, 220);
    EXPECT_FLOAT_EQ(points[2].second.y, 140);
    panel.freeformPoints = std::vector<CanvasPoint>{};
    EXPECT_TRUE(freeform_handle_points(panel, ImVec2(0, 0), 2).empty());
}

TEST(CanvasGeometry, RoundedRectOutline) {
    const ScreenRect r{ImVec2(0, 0), ImVec2(100, 60)};
    const auto square = rounded_rect_outline(r, 0.5f, 0);
    ASSERT_EQ(square.size(), 4u);
    EXPECT_FLOAT_EQ(square[2].x, 100);
    EXPECT_FLOAT_EQ(square[2].y, 60);
    const auto round = rounded_rect_outline(r, 10, 0);
    ASSERT_EQ(round.size(), 28u);
    EXPECT_NEAR(round[0].x, 90, 1e-4);  // top of the top-right arc
    EXPECT_NEAR(round[0].y, 0, 1e-4);
    EXPECT_NEAR(round[6].x, 100, 1e-4);
    EXPECT_NEAR(round[6].y, 10, 1e-4);
    EXPECT_NEAR(round[27].x, 10, 1e-4);  // the last arc ends back at the top edge
    EXPECT_NEAR(round[27].y, 0, 1e-4);
    // Turned 90 degrees about the centre (50, 30): the top-left corner goes to the top right.
    const auto turned = rounded_rect_outline(r, 0, 90);
    EXPECT_NEAR(turned[0].x, 80, 1e-4);
    EXPECT_NEAR(turned[0].y, -20, 1e-4);
}

TEST(CanvasGeometry, PhotoWindowCropsFillsAndPans) {
    ComicElement e = element(ElementKind::Panel, 0, 0, 200, 100);
    // Fill: a 2:1 frame on a 1:1 photo shows the middle half of its height.
    PhotoWindow w = photo_visible_part(e, ImVec2(200, 100), 400, 400);
    EXPECT_FLOAT_EQ(w.size.x, 1);
    EXPECT_FLOAT_EQ(w.size.y, 0.5f);
    EXPECT_FLOAT_EQ(w.start.y, 0.25f);
    // Fit stretches the whole photo over the frame.
    e.imageContentMode = ImageContentMode::Fit;
    w = photo_visible_part(e, ImVec2(200, 100), 400, 400);
    EXPECT_FLOAT_EQ(w.size.x, 1);
    EXPECT_FLOAT_EQ(w.size.y, 1);
    // Scale 2 shows half each way; an offset of 20 points on a 200-point frame
    // moves the window by 20 / 200 of its own width, so the photo moves 20 points right.
    e.imageScale = 2;
    e.imageOffsetX = 20;
    w = photo_visible_part(e, ImVec2(200, 100), 400, 400);
    EXPECT_FLOAT_EQ(w.size.x, 0.5f);
    EXPECT_FLOAT_EQ(w.start.x, 0.25f - 0.1f * 0.5f);
    // The window stays inside the photo; a scale of 0.1 counts as 0.2.
    e.imageOffsetX = 10000;
    EXPECT_FLOAT_EQ(photo_visible_part(e, ImVec2(200, 100), 400, 400).start.x, 0);
    e.imageScale = 0.1;
    e.imageOffsetX.reset();
    e.imageContentMode.reset();
    w = photo_visible_part(e, ImVec2(200, 100), 400, 400);
    EXPECT_FLOAT_EQ(w.size.x, 1);
    EXPECT_FLOAT_EQ(w.size.y, 1);
    // A zero-sized texture shows whole.
    w = photo_visible_part(e, ImVec2(200, 100), 0, 0);
    EXPECT_FLOAT_EQ(w.size.x, 1);
}

}  // namespace
}  // namespace vantrelo
