// The asset library's content: the category tabs, then the thumbnails of the
// shown category, each card an image button over a name button.
#include "editor/windows/asset_library.h"

#include <fmt/core.h>
#include <imgui.h>

#include <algorithm>

#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/windows/asset_thumbnails.h"
#include "editor/windows/dialog_parts.h"

namespace vantrelo {

namespace {

constexpr float kCellPitch = 138.0f;
constexpr float kCellSpacing = 10.0f;
constexpr float kCardMargin = 8.0f;
// The column holds both buttons; with a margin on each side a card is 116 + 2 x 8 = 132 points
// wide, whatever its picture or name measures.
constexpr float kColumnWidth = 116.0f;
constexpr float kImageMaxWidth = 96.0f;
constexpr float kImageMaxHeight = 70.0f;
constexpr float kImageGap = 4.0f;

constexpr FilterTab kTabs[] = {
    {{"All (55)", "全部 (55)"}, "tab_all", "library.tab_all", kAllAssetCategories},
    {{"Explosions & Smoke", "爆炸与烟雾"}, "tab_explosions", "library.tab_explosions", kExplosionAssets},
    {{"Badges & Dividers", "数字徽章与分割线"}, "tab_badges", "library.tab_badges", kBadgeAssets},
    {{"Speech SVG (48)", "矢量对白气泡 (48)"}, "tab_speech", "library.tab_speech", kSpeechAssets},
};

// One card; returns whether the user chose its asset.
bool card(EditorApp& app, bool chinese, const BuiltinAsset& asset) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const std::string id(asset.id);
    const std::string name(asset.display_name);
    // An asset whose thumbnail could not be made has no entry here; the pointer stays null and the
    // card shrinks to its name button.
    const auto found = app.caches.asset_textures.find(id);
    const HostTexture* texture = found == app.caches.asset_textures.end() ? nullptr : found->second.get();

    // Laid out first, so the frame is drawn under what it holds.
    const ImVec2 image =
        texture ? asset_thumbnail_shown_size(texture->width(), texture->height()) : ImVec2(0, 0);
    // The toolkit adds the frame padding around the picture on both sides, so centring and height
    // must count the padded size.
    const ImVec2 image_button(image.x + 2.0f * style.FramePadding.x, image.y + 2.0f * style.FramePadding.y);
    const ImVec2 name_button(ImGui::CalcTextSize(name.c_str()).x + 2.0f * style.FramePadding.x,
                             ImGui::GetFrameHeight());
    const float content_height = (texture ? image_button.y + kImageGap : 0.0f) + name_button.y;
    const ImVec2 card_size(kColumnWidth + 2.0f * kCardMargin, content_height + 2.0f * kCardMargin);

    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 end(origin.x + card_size.x, origin.y + card_size.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, end, to_imu32(app.appearance.palette.panel), 8.0f);
    draw->AddRect(origin, end, to_imu32(app.appearance.palette.border), 8.0f, 0, 1.0f);

    // Scopes the widget ids to this asset. The name buttons all end in the same "###name" and
    // would collide between cards without it.
    ImGui::PushID(id.c_str());
    ImGui::BeginGroup();
    bool chosen = false;
    float y = origin.y + kCardMargin;
    const float column_x = origin.x + kCardMargin;
    if (texture) {
        ImGui::SetCursorScreenPos(ImVec2(column_x + (kColumnWidth - image_button.x) * 0.5f, y));
        // The toolkit keys an image button by its texture; each asset has its own.
        if (ImGui::ImageButton(texture->id(), image)) chosen = true;
        probe_item(fmt::format("library.image.{}", asset.id).c_str());
        y += image_button.y + kImageGap;
    }
    // A name wider than the column starts at the column's left edge: a 130 point button would give
    // (116 - 130) / 2 = -7, which is raised to 0.
    ImGui::SetCursorScreenPos(ImVec2(column_x + std::max(0.0f, (kColumnWidth - name_button.x) * 0.5f), y));
    if (ImGui::Button((name + "###name").c_str())) chosen = true;
    probe_item(fmt::format("library.name.{}", asset.id).c_str());
    // The hover test concerns the name button, so pointing at the picture brings up no tip.
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        const std::string tip(tr(chinese, LabelPair{"Click to insert", "点击插入画布"}));
        ImGui::TextUnformatted(tip.c_str());
        ImGui::EndTooltip();
    }
    // The buttons cover only part of the card. Going back to the corner and reserving the full
    // size makes the group as large as the drawn frame, so the next card is placed beside the
    // frame and not over it.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(card_size);
    ImGui::EndGroup();
    ImGui::PopID();
    return chosen;
}

}  // namespace

ImVec2 asset_thumbnail_shown_size(std::uint32_t width, std::uint32_t height) {
    const float w = std::max(1.0f, float(width));
    const float h = height == 0 ? 1.0f : float(height);
    // The tighter side decides: 140 x 110 gives min(0.686, 0.636), shown at about 89 x 70. Small
    // pictures are enlarged the same way. The minimum sizes below can stretch a very flat one:
    // 1000 x 10 scales to 96 x 0.96 and is shown 96 x 10.
    const float scale = std::min(kImageMaxWidth / w, kImageMaxHeight / h);
    return ImVec2(std::max(w * scale, 12.0f), std::max(h * scale, 10.0f));
}

int asset_grid_columns(float available_width) {
    return grid_columns(available_width, kCellPitch, 3);
}

std::optional<std::string> asset_library_ui(EditorApp& app) {
    const bool chinese = app.shell.labels_chinese;
    // Runs before the assets are looked up, so a clicked tab already decides what this frame
    // shows.
    filter_tab_row(chinese, kTabs, app.library.asset_category);
    spaced_separator(6.0f);

    const std::vector<const BuiltinAsset*> assets = assets_in_category(app.library.asset_category);
    // Must come before the cards, which only look textures up and never create them. Passing just
    // the shown category puts off the rendering work for the others until their tab is opened.
    add_missing_asset_thumbnails(app.caches.asset_textures, app.host, assets);

    std::optional<std::string> chosen;
    ImGui::BeginChild("asset_grid", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kCellSpacing, kCellSpacing));
    // Measured inside the child window, because its own padding and scrollbar reduce the width the
    // cards can use.
    const int columns = asset_grid_columns(ImGui::GetContentRegionAvail().x);
    for (std::size_t i = 0; i < assets.size(); ++i) {
        // The first card of each row starts a new line. The column count is at least 3, so the
        // remainder never divides by zero.
        if (i % columns != 0) ImGui::SameLine();
        // The last click of the frame chooses.
        if (card(app, chinese, *assets[i])) chosen = std::string(assets[i]->id);
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
    return chosen;
}

}  // namespace vantrelo
