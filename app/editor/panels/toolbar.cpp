// The toolbar in the top bar: brand, files, history, title, the two libraries,
// and the right-hand cluster laid out from the right edge.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>

#include "editor/document/commands.h"
#include "editor/editor_app.h"
#include "editor/file_flow.h"
#include "editor/layout_probe.h"
#include "editor/panels/bar_row.h"
#include "editor/panels/bars.h"

namespace vantrelo {

namespace {

constexpr float kGroupSpacing = 6.0f;
constexpr float kTitleFieldWidth = 130.0f;
constexpr float kBrandSize = 16.0f;

// An arrow button, enabled or not; its tooltip shows only while it can be clicked.
bool history_button(const char* arrow, const char* id, bool enabled, std::string_view tooltip) {
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::Button(with_id(arrow, id));
    ImGui::EndDisabled();
    probe_item(id);
    // The precision limits the output to the view's length, since a string_view need not end in a
    // null, and a percent sign in the tooltip is not read as a format.
    if (enabled && ImGui::IsItemHovered()) ImGui::SetTooltip("%.*s", int(tooltip.size()), tooltip.data());
    return clicked && enabled;
}

// Has to agree with the width ImGui::Button gives the same text, because right_cluster positions
// itself by it: text 40 wide with a padding of 4 gives 48.
float button_width(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x +
           ImGui::GetStyle().FramePadding.x * 2;
}

// The square box is as wide as a frame is high, then come the inner spacing and the text: 20 + 4 +
// 44 gives 68.
float checkbox_width(std::string_view text) {
    return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
           ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

void right_cluster(EditorApp& app, bool zh) {
    const std::string_view export_label = tr(zh, {"Export", "导出"});
    // The language and theme buttons name what a click switches to, not what is set now: a Chinese
    // interface shows EN, a dark one offers Light.
    const std::string_view language_label = zh ? "EN" : "中文";
    const std::string_view theme_label =
        app.appearance.dark_theme ? tr(zh, {"Light", "浅色"}) : tr(zh, {"Dark", "深色"});
    const std::string_view guides_label = tr(zh, {"Guides", "参考线"});
    const std::string_view shelf_label = tr(zh, {"Shelf", "组件栏"});
    const std::string_view fit_label = tr(zh, {"Fit", "自适应"});

    // From the right edge leftwards: Export, language, theme, Guides, Shelf, Fit.
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    // Only the sum is used, so the order here has no effect, but an item drawn below without its
    // width in this list would push the cluster past the right edge.
    const std::array widths = {button_width(export_label),  button_width(language_label),
                               button_width(theme_label),   checkbox_width(guides_label),
                               checkbox_width(shelf_label), button_width(fit_label)};
    // Six items have five gaps between them.
    float total = gap * float(widths.size() - 1);
    for (float w : widths) total += w;
    const float right_edge = ImGui::GetWindowContentRegionMax().x;
    // Needed before the cursor is read, so that the position is the one after the Assets button on
    // the same line.
    next_in_row();
    // With a total of 440 and a right edge at 1200 the cluster starts at 760. If the buttons on
    // the left already reach 800 it starts there and runs off the right side instead of covering
    // them.
    const float start = std::max(ImGui::GetCursorPosX(), right_edge - total);
    ImGui::SetCursorPosX(start);

    if (ImGui::Button(with_id(fit_label, "fit"))) app.selection.fit_requested = true;
    probe_item("toolbar.fit");
    next_in_row();
    // Writes the flag directly; panels_ui reads it after the top bar, so the shelf comes or goes
    // in this same frame.
    ImGui::Checkbox(with_id(shelf_label, "shelf"), &app.panels.show_shelf);
    probe_item("toolbar.shelf");
    next_in_row();
    ImGui::Checkbox(with_id(guides_label, "guides"), &app.canvas.show_guides);
    probe_item("toolbar.guides");
    next_in_row();
    if (ImGui::Button(with_id(theme_label, "theme"))) {
        AppearanceState& look = app.appearance;
        look.dark_theme = !look.dark_theme;
        // Replaced before the call below, so that the visuals and the colours read from
        // app.appearance belong to the same theme.
        look.palette = look.dark_theme ? dark_palette() : light_palette();
        apply_theme_visuals(look.dark_theme, look.palette);
    }
    probe_item("toolbar.theme");
    next_in_row();
    // Labels read the copy in app.shell, taken at the start of the frame, so one frame does not
    // mix two languages.
    if (ImGui::Button(with_id(language_label, "language"))) app.chinese_ui = !app.chinese_ui;
    probe_item("toolbar.language");
    next_in_row();
    if (strong_button(with_id(export_label, "export"), to_imgui_color(app.appearance.palette.accent),
                      IM_COL32_WHITE))
        app.export_window.show_export_window = true;
    probe_item("toolbar.export");
}

}  // namespace

void top_bar_ui(EditorApp& app, platform::Frame&) {
    const bool zh = app.shell.labels_chinese;
    begin_bar_row();

    strong_text("VANTRELO", to_imgui_color(app.appearance.palette.brand), app.fonts.large, kBrandSize);
    probe_item("toolbar.brand");
    row_separator(kGroupSpacing);

    if (ImGui::Button(with_id(tr(zh, {"New", "新建"}), "new"))) request_new_project(app);
    probe_item("toolbar.new");
    next_in_row();
    if (ImGui::Button(with_id(tr(zh, {"Open", "打开"}), "open"))) request_open_project(app);
    probe_item("toolbar.open");
    next_in_row();
    if (ImGui::Button(with_id(tr(zh, {"Save", "保存"}), "save"))) save_project(app, app.host, false);
    probe_item("toolbar.save");
    row_separator(kGroupSpacing);

    // The stack decides whether the button is enabled, so undo is not called from here with
    // nothing to undo.
    if (history_button("↩", "toolbar.undo", !app.document.undo_stack.empty(),
                       tr(zh, {"Undo (Ctrl+Z)", "撤销 (Ctrl+Z)"})))
        undo(app);
    next_in_row();
    if (history_button("↪", "toolbar.redo", !app.document.redo_stack.empty(),
                       tr(zh, {"Redo (Ctrl+Y)", "重做 (Ctrl+Y)"})))
        redo(app);
    row_separator(kGroupSpacing);

    // The title alone only marks the document unsaved: no undo step, no new revision.
    ImGui::SetNextItemWidth(kTitleFieldWidth);
    // InputText reports each edit as it is typed, so the first changed character already marks the
    // document.
    if (ImGui::InputText("##project_title", &app.document.project.title)) app.document.dirty = true;
    probe_item("toolbar.title");
    next_in_row();
    if (ImGui::Button(with_id(tr(zh, {"Templates (65)", "模板库 (65)"}), "templates")))
        app.chooser.show_template_chooser = true;
    probe_item("toolbar.templates");
    next_in_row();
    if (ImGui::Button(with_id(tr(zh, {"Assets (55+)", "素材库 (55+)"}), "assets")))
        app.library.show_asset_library = true;
    probe_item("toolbar.assets");

    // Has to stay last: the cluster's start depends on where the items before it end.
    right_cluster(app, zh);
}

}  // namespace vantrelo
