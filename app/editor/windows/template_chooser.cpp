// The template chooser's content: the group tabs and the search field, then a
// grid of cards, each a miniature of its page with "Apply" and "+ Page".
#include "editor/windows/template_chooser.h"

#include <fmt/core.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>

#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/windows/dialog_parts.h"
#include "editor/windows/label_id.h"
#include "editor/windows/template_filter.h"

namespace vantrelo {

namespace {

// The positions below are offsets from the card's top left corner, in points.
const ImVec2 kCardSize(146.0f, 198.0f);
constexpr float kCellPitch = 168.0f;
constexpr float kCellSpacing = 12.0f;
const ImVec2 kPreviewOrigin(26.0f, 10.0f);
const ImVec2 kPreviewSize(94.0f, 122.0f);
// The area the panels are laid out in, inside the preview page: 6 points are left at the sides (32
// - 26 and 120 - 114) and 14 above and below (24 - 10 and 132 - 118). Moving the page means moving
// this too.
const ImVec2 kLiveOrigin(32.0f, 24.0f);
const ImVec2 kLiveSize(82.0f, 94.0f);
constexpr float kMinPanelSide = 2.0f;
constexpr float kNameFontSize = 12.0f;
constexpr float kNameCentreY = 148.0f;
constexpr float kButtonBandInset = 8.0f;
// The buttons run from 166 to 192 down the card, which leaves 6 points free at the bottom of its
// 198.
constexpr float kButtonBandTop = 198.0f - 32.0f;
constexpr float kButtonBandHeight = 32.0f - 6.0f;
constexpr RgbaColor kPanelOutline{0x37, 0x41, 0x51, 255};

// The last field is the filter value written to the chooser's state and later handed to the
// template filter, so these numbers must agree with what that filter expects.
constexpr FilterTab kTabs[] = {
    {{"Essentials", "基础分镜"}, "tab_essentials", "chooser.tab_essentials", 0},
    {{"Story", "故事叙事"}, "tab_story", "chooser.tab_story", 1},
    {{"Photos", "照片相册"}, "tab_photos", "chooser.tab_photos", 2},
    {{"Action", "动作热血"}, "tab_action", "chooser.tab_action", 3},
    {{"Editorial", "杂志海报"}, "tab_editorial", "chooser.tab_editorial", 4},
    {{"All (65)", "全部 (65)"}, "tab_all", "chooser.tab_all", kAllTemplateCategories},
};

// The document's colour texts are painted without their alpha.
RgbaColor opaque(std::string_view hex) {
    RgbaColor colour = parse_hex_color(hex);
    colour.a = 255;
    return colour;
}

ImVec2 operator+(ImVec2 a, ImVec2 b) {
    return ImVec2(a.x + b.x, a.y + b.y);
}

void tabs_and_search(EditorApp& app, bool chinese) {
    TemplateChooserState& state = app.chooser;
    filter_tab_row(chinese, kTabs, state.template_category);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(180.0f);
    const std::string hint(tr(chinese, LabelPair{"Search layouts...", "搜索模板名称..."}));
    // The part after "##" is an id only and is not shown. The field edits the search string in the
    // state directly, so the grid drawn afterwards already follows the new text.
    ImGui::InputTextWithHint("##template_search", hint.c_str(), &state.template_search);
    probe_item("chooser.search");
}

void draw_preview(ImDrawList* draw, ImVec2 card, LayoutTemplate id, const ThemePalette& palette) {
    const TemplateCategory group = template_category(id);
    const ImVec2 preview = card + kPreviewOrigin;
    const ImVec2 preview_end = preview + kPreviewSize;
    draw->AddRectFilled(preview, preview_end, to_imu32(opaque(template_background_hex(group))), 2.0f);
    draw->AddRect(preview, preview_end, to_imu32(palette.border), 2.0f, 0, 1.0f);

    const ImU32 outline = to_imu32(kPanelOutline);
    for (const PreviewPanel& panel : template_preview_panels(id)) {
        // Panel positions already include the offset of the live area, so they are added to the
        // card's corner and not to the preview's.
        const ImVec2 min = card + ImVec2(panel.x, panel.y);
        const ImVec2 max = min + ImVec2(panel.width, panel.height);
        draw->AddRectFilled(min, max, to_imu32(panel.fill));
        draw->AddRect(min, max, outline, 0.0f, 0, 0.8f);
    }
}

void draw_name(ImDrawList* draw, ImVec2 card, LayoutTemplate id, ImU32 colour) {
    ImFont* font = ImGui::GetFont();
    const std::string_view name = template_name(id);
    const char* begin = name.data();
    const char* end = begin + name.size();
    const ImVec2 size = font->CalcTextSizeA(kNameFontSize, FLT_MAX, 0.0f, begin, end);
    // Centred on the card in both directions around the name's line. A name wider than the card
    // gets a start left of it and runs over both edges, which is why the clip below is needed.
    const ImVec2 at(card.x + kCardSize.x * 0.5f - size.x * 0.5f, card.y + kNameCentreY - size.y * 0.5f);
    // A name wider than the card stops at its edge.
    draw->PushClipRect(card, card + kCardSize, true);
    draw->AddText(font, kNameFontSize, at, colour, begin, end);
    draw->PopClipRect();
    // Draw list text bypasses the toolkit's logging, so the name is reported by hand.
    ImGui::LogRenderedText(&at, begin, end);
}

// One card; returns the action of a button clicked on it.
std::optional<TemplateAction> card(EditorApp& app, bool chinese, LayoutTemplate id) {
    const ThemePalette& palette = app.appearance.palette;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Keeps the "apply" and "add_page" ids of one card apart from those of the others.
    ImGui::PushID(id);
    ImGui::BeginGroup();
    // Claims the whole card first. The buttons are later placed on top by position and stay within
    // it, so the group measures exactly one card and the grid lines up.
    ImGui::Dummy(kCardSize);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, origin + kCardSize, to_imu32(palette.panel), 6.0f);
    draw->AddRect(origin, origin + kCardSize, to_imu32(palette.border), 6.0f, 0, 1.0f);
    draw_preview(draw, origin, id, palette);
    draw_name(draw, origin, id, to_imu32(palette.text));

    const float band_width = kCardSize.x - 2.0f * kButtonBandInset;
    const float gap = ImGui::GetStyle().ItemInnerSpacing.x;
    // Two equal buttons share the band: 146 - 2 x 8 = 130, and with a gap of 4 each is 63 wide.
    const ImVec2 button_size((band_width - gap) * 0.5f, kButtonBandHeight);
    std::optional<TemplateAction> action;
    ImGui::SetCursorScreenPos(origin + ImVec2(kButtonBandInset, kButtonBandTop));
    // Both buttons return the same template; only the flag differs, true for this one and false
    // for the page button.
    if (ImGui::Button(label_with_id(chinese, {"Apply", "应用"}, "apply").c_str(), button_size))
        action = TemplateAction{id, true};
    probe_item(fmt::format("chooser.apply.{}", id).c_str());
    ImGui::SameLine(0.0f, gap);
    if (ImGui::Button(label_with_id(chinese, {"+ Page", "+ 新页"}, "add_page").c_str(), button_size))
        action = TemplateAction{id, false};
    probe_item(fmt::format("chooser.add_page.{}", id).c_str());
    ImGui::EndGroup();
    ImGui::PopID();
    return action;
}

}  // namespace

std::vector<PreviewPanel> template_preview_panels(LayoutTemplate id) {
    const TemplateCategory group = template_category(id);
    std::vector<PreviewPanel> panels;
    const std::vector<UnitRect> rects = template_panel_rects(id);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const UnitRect& r = rects[i];
        // The fill index cycles through four, so a fifth panel takes the colour of the first.
        const RgbaColor fill = opaque(template_panel_fill_hex(group, i % 4));
        // Rectangles are fractions of the live area: x 0.5 and width 0.5 become 32 + 41 = 73 and
        // 41, ending at its right edge, 114. A sliver of width 0.01 would be 0.82 points and is
        // raised to 2 so that it stays visible.
        panels.push_back({kLiveOrigin.x + float(r.x) * kLiveSize.x, kLiveOrigin.y + float(r.y) * kLiveSize.y,
                          std::max(float(r.width) * kLiveSize.x, kMinPanelSide),
                          std::max(float(r.height) * kLiveSize.y, kMinPanelSide), fill});
    }
    return panels;
}

int template_grid_columns(float available_width) {
    // A card and its spacing take 146 + 12 = 158 points, which fits the pitch: 504 points give 3
    // columns, and those need 3 x 146 + 2 x 12 = 462. Below two pitches the count stays at 2.
    return grid_columns(available_width, kCellPitch, 2);
}

std::optional<TemplateAction> template_chooser_ui(EditorApp& app) {
    const bool chinese = app.shell.labels_chinese;
    // Comes first because it may change the category and search text that the list below is
    // filtered by.
    tabs_and_search(app, chinese);
    spaced_separator(6.0f);

    std::optional<TemplateAction> action;
    ImGui::BeginChild("template_grid");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kCellSpacing, kCellSpacing));
    // Taken inside the child window, whose width is what the cards really have.
    const int columns = template_grid_columns(ImGui::GetContentRegionAvail().x);
    // Filtered afresh on each call. When nothing matches, the loop does not run, the grid stays
    // empty and no action is returned.
    const std::vector<LayoutTemplate> ids =
        filtered_template_ids(app.chooser.template_category, app.chooser.template_search);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The column count is at least 2, so this remainder is always defined; index 0 and each
        // multiple start a new row.
        if (i % columns != 0) ImGui::SameLine();
        // The later click of a frame wins.
        if (std::optional<TemplateAction> clicked = card(app, chinese, ids[i])) action = clicked;
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
    return action;
}

}  // namespace vantrelo
