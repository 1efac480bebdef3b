/*
 * Runs the inspector panel for one frame and performs the edits its controls ask for. The panel
 * copies the project, lets the element or page controls change the live document through an
 * InspectorSection, and turns the copy into the undo entry if the section reports a change. Work
 * that would reshape the page's element list is only noted as a request while drawing and carried
 * out at the end, when no control holds a reference into that list any more.
 */
#include "editor/panels/inspector/inspector.h"

#include <imgui.h>

#include <algorithm>
#include <optional>

#include "editor/document/commands.h"
#include "editor/editor_app.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"
#include "editor/panels/page_settings.h"

namespace vantrelo {

namespace {

namespace labels = inspector_labels;

void heading(const EditorApp& app) {
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    if (app.fonts.large) ImGui::PushFont(app.fonts.large);
    const std::string_view text = tr(app.shell.labels_chinese, labels::kInspector);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (app.fonts.large) ImGui::PopFont();
    ImGui::Separator();
}

void push_id_of(const Uuid& id) {
    // The id is pushed as a byte range rather than a C string, because its bytes may include
    // zeros, at which a string would end.
    const auto* bytes = reinterpret_cast<const char*>(id.bytes.data());
    ImGui::PushID(bytes, bytes + id.bytes.size());
}

// Draws the selected element's sections, or nothing when it is not on the current page.
void selected_element_ui(EditorApp& app, InspectorSection& section, const Uuid& selected) {
    ComicPage* page = app.current_page();
    if (!page) return;
    section.chainable = chainable_balloons(page->elements, selected);
    ComicElement* element = app.find_on_current_page(selected);
    if (!element) return;
    if (ImGui::BeginChild("##element_inspector")) {
        // The controls' state (a text field being typed in, an open list) belongs
        // to this element: another element's controls never inherit it.
        push_id_of(element->id);
        element_inspector_ui(section, *element);
        ImGui::PopID();
    }
    // EndChild is required even when BeginChild returned false; only the contents may be skipped.
    ImGui::EndChild();
}

void page_ui(EditorApp& app, InspectorSection& section) {
    ComicPage* page = app.current_page();
    if (!page) return;
    if (ImGui::BeginChild("##page_settings")) {
        push_id_of(page->id);
        page_settings_ui(section, *page);
        ImGui::PopID();
    }
    ImGui::EndChild();
}

// Each request that adds an undo entry does so itself, so this runs after the panel has committed
// the frame's own control edits.
void carry_out(EditorApp& app, const InspectorRequests& requests) {
    if (requests.photo_import) import_photo_into(app, app.host, *requests.photo_import);
    if (requests.remove) delete_from_current_page(app, *requests.remove);
    if (requests.duplicate) duplicate_element(app, *requests.duplicate);
    if (requests.stacking) move_in_stacking_order(app, requests.stacking->first, requests.stacking->second);
}

}  // namespace

void inspector_lock_toggle(InspectorSection& section, ComicElement& element) {
    const std::string label = section.id(labels::kLock);
    const ImGuiStyle& style = ImGui::GetStyle();
    // This is the width a checkbox takes: the square box, the inner gap and the visible label. It
    // puts the toggle at the right edge, while the max below keeps a label wider than the panel
    // from starting left of the cursor.
    const float width = ImGui::GetFrameHeight() + style.ItemInnerSpacing.x +
                        ImGui::CalcTextSize(label.c_str(), nullptr, true).x;
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetContentRegionMax().x - width));
    const bool toggled = ImGui::Checkbox(label.c_str(), &element.isLocked);
    fields::probe_as("inspector", "lock");
    if (toggled) section.record();
}

void move_in_stacking_order(Workspace& ws, const Uuid& element_id, std::int32_t step) {
    push_undo(ws);
    ComicPage* page = ws.current_page();
    if (!page) return;
    auto& elements = page->elements;
    auto it = std::ranges::find_if(elements, [&](const ComicElement& e) { return e.id == element_id; });
    if (it == elements.end()) return;
    const auto from = std::int64_t(it - elements.begin());
    const auto last = std::int64_t(elements.size()) - 1;
    // The sum is made in 64 bits so a large step cannot overflow before the clamp. With five
    // elements, index 1 and step 10 give 4; step -3 gives 0.
    const std::int64_t to = std::clamp(from + std::int64_t(step), std::int64_t(0), last);
    if (to == from) return;
    ComicElement moved = std::move(*it);
    // `to` is the final index, so it needs no correction after the erase, whichever way the
    // element moves. Moving to index 4 of five inserts at the end of the remaining four.
    elements.erase(it);
    elements.insert(elements.begin() + to, std::move(moved));
    mark_page_changed(ws);
}

void delete_from_current_page(Workspace& ws, const Uuid& element_id) {
    push_undo(ws);
    if (ComicPage* page = ws.current_page())
        std::erase_if(page->elements, [&](const ComicElement& e) { return e.id == element_id; });
    // Clearing the selection keeps it from naming an element that is gone, so the next frame shows
    // the page settings.
    ws.selection.clear_selection();
    mark_page_changed(ws);
}

void inspector_panel_ui(EditorApp& app, platform::Frame&) {
    heading(app);

    const ThemePalette& palette = app.appearance.palette;
    InspectorSection section(app.shell.labels_chinese, app.fonts, fields::to_vec4(palette.accent),
                             fields::to_vec4(palette.weak_text), fields::to_vec4(palette.danger));
    // These point into the app's selection state, so sections change it directly. The section
    // lives only for this call and does not outlast them.
    section.corner_edit = &app.selection.corner_edit;
    section.fit_requested = &app.selection.fit_requested;

    // The document as it was before any control ran: the undo entry if one changes
    // something. Photo bytes are shared, so the copy costs the records only.
    ComicProject before = app.document.project;
    // Held as a copy, so a control that changes the selection during drawing does not alter which
    // branch the rest of this frame follows.
    const std::optional<Uuid> selected = app.selection.selected_element();
    if (selected)
        selected_element_ui(app, section, *selected);
    else
        page_ui(app, section);

    // `before` is moved from here and must not be read afterwards.
    if (section.changed) commit_snapshot(app, std::move(before));
    // The chooser and library requests are honoured only if the frame began with no selection.
    if (!selected) {
        if (section.requests.open_templates) app.chooser.show_template_chooser = true;
        if (section.requests.open_assets) app.library.show_asset_library = true;
    }
    if (section.changed) mark_page_changed(app);
    // A gesture ends when no button is down: the next change starts a new undo entry.
    if (!ImGui::IsAnyMouseDown()) app.document.gesture_snapshot_taken = false;
    // Must stay last: deleting, duplicating or restacking can move elements in memory, and the
    // controls above were working on a reference to one of them.
    carry_out(app, section.requests);
}

}  // namespace vantrelo
