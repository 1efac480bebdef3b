// The canvas in the central panel, once per frame: fit, drop, wheel and pan,
// painting, the inline editor, then the pointer's gesture of this frame.
#include <imgui.h>

#include <chrono>
#include <unordered_map>

#include <fmt/core.h>

#include "editor/canvas/canvas_state.h"
#include "editor/canvas/geometry.h"
#include "editor/canvas/inline_text.h"
#include "editor/canvas/interaction.h"
#include "editor/canvas/painting.h"
#include "editor/canvas/photo_drop.h"
#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/textures/stamps.h"
#include "vantrelo/artwork.h"

namespace vantrelo {

namespace {

CanvasView current_view(EditorApp& app, const ScreenRect& canvas) {
    const ComicPage* page = app.current_page();
    if (!page) return {canvas.center(), app.canvas.zoom};
    return {page_origin_on_screen(canvas, *page, app.canvas.zoom, app.canvas.pan), app.canvas.zoom};
}

void handle_dropped_files(EditorApp& app, platform::Frame& frame, const ScreenRect& canvas) {
    for (const platform::DroppedFile& file : frame.input().dropped_files) {
        if (file.path.empty()) continue;
        // Only the first file with a path counts.
        const std::filesystem::path path(file.path);
        if (!has_photo_extension(path)) return;
        auto bytes = read_dropped_file(path);
        if (!bytes) return;
        drop_photo(app, std::move(*bytes), current_view(app, canvas), ImVec2(file.x, file.y));
        return;
    }
}

bool space_held() {
    return ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Space)) && !ImGui::GetIO().WantTextInput;
}

// Which of double-click, drag start and click this frame holds, then the drag step and end.
void pointer_input(EditorApp& app, platform::Frame& frame, const CanvasView& view, bool activated,
                   bool space) {
    CanvasState& c = app.canvas;
    const ImGuiIO& io = ImGui::GetIO();
    const bool known = ImGui::IsMousePosValid();
    const ImVec2 pointer = io.MousePos;
    if (activated && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        c.primary_pressed = true;
        c.primary_dragging = false;
        c.primary_double_clicked = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        if (c.primary_double_clicked && !space && known) {
            canvas_double_click(app, c, app.host, view, pointer);
            if (app.selection.focus_inline_editor) frame.request_repaint();
        }
        return;
    }
    if (!c.primary_pressed) return;
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        if (!c.primary_dragging && !c.primary_double_clicked &&
            ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
            c.primary_dragging = true;
            if (!space && known) {
                // The drag acts from the press, not from where the threshold was passed.
                canvas_drag_start(app, c, view, io.MouseClickedPos[ImGuiMouseButton_Left]);
            }
        }
        if (c.primary_dragging && !space && known) canvas_drag_step(app, c, view, pointer);
        return;
    }
    // Released: a click when the pointer never passed the drag threshold.
    if (c.primary_dragging) {
        canvas_drag_end(c);
    } else if (!c.primary_double_clicked && !space && known) {
        canvas_click(app, view, pointer);
    }
    c.primary_pressed = false;
    c.primary_dragging = false;
    c.primary_double_clicked = false;
}

const char* kind_name(ElementKind kind) {
    switch (kind) {
        case ElementKind::Panel:
            return "panel";
        case ElementKind::Balloon:
            return "balloon";
        case ElementKind::Caption:
            return "caption";
        case ElementKind::Lettering:
            return "lettering";
        case ElementKind::Image:
            return "image";
        case ElementKind::Sticker:
            return "sticker";
    }
    return "element";
}

// Where the page, its elements and the selected balloon's tail tips lie, for
// tests in the real window: "canvas.element.{i}" in page order and
// "canvas.{kind}.{n}" counting each kind.
void probe_page(const EditorApp& app, const ComicPage& page, const CanvasView& view) {
    const ScreenRect r = page_rect_on_screen(view.origin, page, view.zoom);
    probe_rect("canvas.page", r.min, r.max);
    std::unordered_map<int, int> per_kind;
    for (std::size_t i = 0; i < page.elements.size(); ++i) {
        const ComicElement& e = page.elements[i];
        const ScreenRect f = element_screen_frame(e, view.origin, view.zoom);
        probe_rect(fmt::format("canvas.element.{}", i).c_str(), f.min, f.max);
        probe_rect(fmt::format("canvas.{}.{}", kind_name(e.kind), per_kind[int(e.kind)]++).c_str(), f.min,
                   f.max);
        if (app.selection.selected_element() == e.id) {
            for (const auto& [index, tip] : tail_tip_handles(e, view.origin, view.zoom)) {
                probe_rect(fmt::format("canvas.tail_tip.{}", index).c_str(),
                           ImVec2(tip.x - 6.5f, tip.y - 6.5f), ImVec2(tip.x + 6.5f, tip.y + 6.5f));
            }
        }
    }
}

}  // namespace

void canvas_ui(EditorApp& app, platform::Frame& frame) {
    const bool uploaded = take_finished_renders(app.caches, app.host) > 0;
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    const ScreenRect canvas{pos, ImVec2(pos.x + size.x, pos.y + size.y)};
    CanvasState& view_state = app.canvas;

    // 1. Fit to view.
    fit_to_view(view_state, app.selection.fit_requested, size, app.current_page());

    // 2. The whole canvas is one interactive area.
    ImGui::SetCursorScreenPos(pos);
    ImGui::InvisibleButton("##canvas_area", ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    const bool hovered = ImGui::IsItemHovered();
    const bool active = ImGui::IsItemActive();
    const bool activated = ImGui::IsItemActivated();

    // 3. Dropped files.
    handle_dropped_files(app, frame, canvas);

    // 4.-6. Space, wheel, pan.
    const bool space = space_held();
    const ImGuiIO& io = ImGui::GetIO();
    if (hovered) apply_wheel(view_state, wheel_delta_in_points(io.MouseWheelH, io.MouseWheel), io.KeyCtrl);
    const bool pan_drag = active && (ImGui::IsMouseDown(ImGuiMouseButton_Middle) ||
                                     ImGui::IsMouseDown(ImGuiMouseButton_Right) ||
                                     (ImGui::IsMouseDown(ImGuiMouseButton_Left) && space));
    if (pan_drag) view_state.pan = add(view_state.pan, io.MouseDelta);

    // 7. Painting.
    const CanvasView view = current_view(app, canvas);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ComicPage* page = app.current_page();
    FrameTextures textures;
    BalloonBridgeMap bridges;
    PageDrawing drawing;
    drawing.page = page;
    drawing.canvas = canvas;
    drawing.origin = view.origin;
    drawing.zoom = view.zoom;
    drawing.palette = &app.appearance.palette;
    drawing.dark_theme = app.appearance.dark_theme;
    drawing.chinese = app.shell.labels_chinese;
    drawing.show_guides = view_state.show_guides;
    drawing.snap_x = &view_state.snap_guides_x;
    drawing.snap_y = &view_state.snap_guides_y;
    drawing.corner_edit = app.selection.corner_edit;
    drawing.inline_edit = app.selection.inline_edit;
    if (page) {
        // A resize, tail or corner drag renders the element's preview every frame: drafts meanwhile.
        std::optional<Uuid> reshaping;
        if (view_state.drag.kind != CanvasDrag::Kind::Idle && view_state.drag.kind != CanvasDrag::Kind::Move)
            reshaping = view_state.drag.element_id;
        textures = prepare_page_textures(app.caches, app.host, *page, app.render_fonts, reshaping);
        bridges = balloon_bridges(*page);
        drawing.textures = &textures;
        drawing.bridges = &bridges;
        if (page_needs_background_texture(*page))
            drawing.background = page_background_texture(app.caches, app.host, *page);
        drawing.selected = app.selected_on_current_page();
    }
    paint_page(draw, drawing);
    if (page) probe_page(app, *page, view);
    paint_selection(draw, drawing);
    inline_text_editor_ui(app, frame, view);
    if (frame.input().files_hovering)
        paint_drop_highlight(draw, canvas, app.appearance.palette, drawing.chinese);

    // 8. Pointer input.
    pointer_input(app, frame, view, activated, space);

    trim_texture_caches(app.caches);
    // Pictures still being made arrive without input: look for them shortly.
    if (uploaded || !app.caches.arrived.empty()) {
        frame.request_repaint();  // the page list drew before these arrived, or more wait for upload
    } else if (texture_work_pending(app.caches)) {
        frame.request_repaint_after(std::chrono::milliseconds(30));
    }
}

}  // namespace vantrelo
