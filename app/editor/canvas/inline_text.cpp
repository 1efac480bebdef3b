#include "editor/canvas/inline_text.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>

#include "editor/canvas/painting.h"
#include "editor/document/commands.h"
#include "editor/editor_app.h"
#include "editor/layout_probe.h"

namespace vantrelo {

namespace {

// On the field's first frame the cursor goes to the end of the text.
int place_cursor_at_end(ImGuiInputTextCallbackData* data) {
    bool* pending = static_cast<bool*>(data->UserData);
    if (*pending) {
        data->CursorPos = data->BufTextLen;
        data->SelectionStart = data->SelectionEnd = data->BufTextLen;
        *pending = false;
    }
    return 0;
}

bool ends_editing(const platform::Frame& frame) {
    for (const platform::KeyEvent& key : frame.input().keys) {
        if (key.key == platform::Key::Escape) return true;
        if (key.key == platform::Key::Enter && key.modifiers.ctrl) return true;
    }
    return false;
}

}  // namespace

ImVec2 inline_editor_size(const ScreenRect& frame) {
    return ImVec2(std::max(frame.width(), 150.0f), std::max(frame.height(), 54.0f));
}

void inline_text_editor_ui(EditorApp& app, platform::Frame& frame, const CanvasView& view) {
    PageSelection& sel = app.selection;
    if (!sel.inline_edit) return;
    ComicElement* e = app.find_on_current_page(*sel.inline_edit);
    if (!e) {
        sel.inline_edit.reset();
        sel.focus_inline_editor = false;
        return;
    }
    // Escape and Ctrl+Enter end editing and keep the text: the field is not
    // shown again, so it can neither revert on Escape nor take the Enter.
    if (ends_editing(frame)) {
        sel.inline_edit.reset();
        sel.focus_inline_editor = false;
        return;
    }
    const ScreenRect r = element_screen_frame(*e, view.origin, view.zoom);
    const ThemePalette& pal = app.appearance.palette;
    const bool focus_now = sel.focus_inline_editor;
    ImGui::SetNextWindowPos(r.min, ImGuiCond_Always);
    // Raised over the panels when editing starts; the panels never raise themselves.
    if (focus_now) ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4, 4));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 2.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui_color(pal.bg, 255));
    ImGui::PushStyleColor(ImGuiCol_Border, to_imgui_color(pal.accent, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("inline_canvas_editor", nullptr, flags)) {
        if (focus_now) {
            ImGui::SetKeyboardFocusHere();
            sel.focus_inline_editor = false;
            app.canvas.inline_cursor_pending = true;
            // The focus takes effect in the next frame; make sure there is one.
            frame.request_repaint();
        }
        ImGui::PushID(int(app.canvas.inline_session));
        const bool changed = ImGui::InputTextMultiline(
            "##inline_text", &e->text, inline_editor_size(r), ImGuiInputTextFlags_CallbackAlways,
            place_cursor_at_end, &app.canvas.inline_cursor_pending);
        probe_item("canvas.inline_editor");
        ImGui::PopID();
        if (changed) mark_page_changed(app);
    }
    ImGui::End();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(4);
}

}  // namespace vantrelo
