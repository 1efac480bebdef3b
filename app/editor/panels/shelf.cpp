// The insert shelf above the status bar: one button per kind of element.
#include <imgui.h>

#include "editor/document/commands.h"
#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/panels/bar_row.h"
#include "editor/panels/bars.h"

namespace vantrelo {

namespace {

constexpr float kGroupSpacing = 6.0f;

// The same id goes to the button and to the probe. probe_item is given no rectangle, so it has to
// follow the button directly; the click is kept and returned afterwards.
bool shelf_button(bool zh, const LabelPair& label, const char* id) {
    const bool clicked = ImGui::Button(with_id(tr(zh, label), id));
    probe_item(id);
    return clicked;
}

}  // namespace

void shelf_bar_ui(EditorApp& app) {
    // panels_ui copies this flag from chinese_ui before it draws anything, so a language switch in
    // the top bar reaches the shelf in the next frame.
    const bool zh = app.shell.labels_chinese;
    begin_bar_row();
    if (shelf_button(zh, {"+ Panel", "+ 分镜"}, "shelf.panel")) add_element(app, ElementKind::Panel);
    next_in_row();
    // Only the button's label follows the language; the balloon's starting text is the same in
    // both.
    if (shelf_button(zh, {"+ Speech", "+ 对白气泡"}, "shelf.speech"))
        add_balloon(app, BalloonShape::Oval, "HELLO!", "#FFFFFF", TailStyle::Curved);
    next_in_row();
    if (shelf_button(zh, {"+ Thought", "+ 思考云"}, "shelf.thought"))
        add_balloon(app, BalloonShape::Thought, "HMMM...", "#FFFFFF", TailStyle::Dots);
    next_in_row();
    if (shelf_button(zh, {"+ Burst", "+ 爆发框"}, "shelf.burst"))
        add_balloon(app, BalloonShape::Burst, "BAM!", "#FFE064", TailStyle::Lightning);
    next_in_row();
    if (shelf_button(zh, {"+ Slant Caption", "+ 斜切旁白"}, "shelf.caption")) add_caption(app);
    next_in_row();
    if (shelf_button(zh, {"+ 3D Lettering", "+ 3D字效"}, "shelf.lettering"))
        add_element(app, ElementKind::Lettering);
    row_separator(kGroupSpacing);
    if (shelf_button(zh, {"Import Photo...", "导入照片..."}, "shelf.photo")) add_photo(app, app.host);
    next_in_row();
    // Sets the flag that the toolbar's Assets button also sets; a second click does not close the
    // library.
    if (shelf_button(zh, {"SVG Assets...", "矢量贴图..."}, "shelf.assets"))
        app.library.show_asset_library = true;
}

}  // namespace vantrelo
