// The page list: a heading with "+ Blank", then one card per page with its
// thumbnail, number and name, and buttons to move, duplicate and delete it.
#include "editor/panels/page_list.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/core.h>

#include "editor/canvas/painting.h"
#include "editor/document/commands.h"
#include "editor/document/page_commands.h"
#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/look/labels.h"

namespace vantrelo {

namespace {

enum class RowAction { Up, Down, Delete, Duplicate };

// The index refers to the page list as it was drawn in this frame.
struct RowCommand {
    std::size_t index = 0;
    RowAction action = RowAction::Up;
};

// What the user asked for while the list was drawn. The drawing functions only fill this in, and
// `page_list_ui` acts on it at the end. Each optional holds one request, so a later one in the
// same frame replaces an earlier one.
struct PageListFrame {
    bool add_blank = false;
    std::optional<std::size_t> row_click;
    std::optional<RowCommand> row_command;
};

constexpr float kThumbnailWidth = 92.0f;
constexpr float kCardMargin = 8.0f;

// The last argument of `CalcTextSize` leaves out everything from "##" on, so the id part of a
// label does not widen the button.
float button_width(const char* label) {
    return ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
}

void pages_heading_row(EditorApp& app, PageListFrame& out) {
    const bool zh = app.shell.labels_chinese;
    if (app.fonts.large) ImGui::PushFont(app.fonts.large);
    const std::string_view heading = tr(zh, "Pages", "页面列表");
    ImGui::TextUnformatted(heading.data(), heading.data() + heading.size());
    if (app.fonts.large) ImGui::PopFont();
    // ImGui takes the id from the "###" part, so the button stays the same item when the language
    // changes.
    const std::string label = fmt::format("{}###add_blank_page", tr(zh, "+ Blank", "+ 空白页"));
    const float width = button_width(label.c_str());
    // Right-aligned: with the content ending at 240 and a button 60 wide, it starts at 180. The
    // maximum keeps it from starting left of the cursor in a narrow panel.
    ImGui::SameLine(std::max(ImGui::GetWindowContentRegionMax().x - width, ImGui::GetCursorPosX()));
    if (ImGui::Button(label.c_str())) out.add_blank = true;
    probe_item("pages.add_blank");
}

// A selectable row whose text is the page's own: never parsed as a label or an id.
bool page_row_title(std::size_t index, const ComicPage& page, bool current, float width) {
    // Pages are numbered from 1 on screen and from 0 in the code.
    const std::string title = fmt::format("{}. {}", index + 1, page.name);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked =
        ImGui::Selectable("##page_title", current, 0, ImVec2(width, ImGui::GetTextLineHeight()));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Cuts a long name at the row's width; `true` also keeps the clip within the one already in
    // force, so a row scrolled partly out of view does not draw outside.
    draw->PushClipRect(at, ImVec2(at.x + width, at.y + ImGui::GetTextLineHeight()), true);
    draw->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), title.c_str(), title.c_str() + title.size());
    draw->PopClipRect();
    return clicked;
}

// Draws the move buttons from the left, and the other two against the card's right edge. A click
// only stores a command with the page's index.
void page_row_buttons(EditorApp& app, std::size_t index, std::size_t count, float right_edge,
                      PageListFrame& out) {
    const bool zh = app.shell.labels_chinese;
    bool first = true;
    // The first button starts the line, so it must not call `SameLine()`, which would put it
    // beside the title above.
    auto same_line = [&] {
        if (!first) ImGui::SameLine();
        first = false;
    };
    if (index > 0) {
        same_line();
        if (ImGui::Button("↑###page_up")) out.row_command = RowCommand{index, RowAction::Up};
        probe_item(fmt::format("pages.up.{}", index).c_str());
    }
    // Written as an addition because `count - 1` would wrap round for an unsigned count of 0.
    if (index + 1 < count) {
        same_line();
        if (ImGui::Button("↓###page_down")) out.row_command = RowCommand{index, RowAction::Down};
        probe_item(fmt::format("pages.down.{}", index).c_str());
    }
    // Right to left from the card's edge: "Del" rightmost, "Dup" left of it.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const std::string del = fmt::format("{}###page_delete", tr(zh, "Del", "删"));
    const std::string dup = fmt::format("{}###page_duplicate", tr(zh, "Dup", "复"));
    float x = right_edge;
    // A project's last remaining page gets no delete button, and "Dup" then takes the place at the
    // edge.
    const bool can_delete = count >= 2;
    const float del_x = x - button_width(del.c_str());
    // With the edge at 300, "Del" 30 wide, "Dup" 34 wide and a spacing of 8, "Del" starts at 270
    // and "Dup" at 262 - 34 = 228.
    if (can_delete) x = del_x - spacing;
    const float dup_x = x - button_width(dup.c_str());
    // Still true when neither arrow was drawn, which happens for a single page. "Dup" then opens
    // the line itself.
    if (first) {
        ImGui::SetCursorScreenPos(
            ImVec2(std::max(dup_x, ImGui::GetCursorScreenPos().x), ImGui::GetCursorScreenPos().y));
    } else {
        // Goes back to the arrows' line before the cursor is read, so that its y is the right one.
        // The maximum then keeps "Dup" from covering the arrows when the card is narrow.
        ImGui::SameLine();
        ImGui::SetCursorScreenPos(
            ImVec2(std::max(dup_x, ImGui::GetCursorScreenPos().x), ImGui::GetCursorScreenPos().y));
    }
    if (ImGui::Button(dup.c_str())) out.row_command = RowCommand{index, RowAction::Duplicate};
    probe_item(fmt::format("pages.duplicate.{}", index).c_str());
    if (can_delete) {
        ImGui::SameLine();
        ImGui::SetCursorScreenPos(
            ImVec2(std::max(del_x, ImGui::GetCursorScreenPos().x), ImGui::GetCursorScreenPos().y));
        if (ImGui::Button(del.c_str())) out.row_command = RowCommand{index, RowAction::Delete};
        probe_item(fmt::format("pages.delete.{}", index).c_str());
    }
}

// Draws one card: contents first, then the background once their height is known. Clicks on the
// thumbnail and on the title both select the page.
void page_row_ui(EditorApp& app, std::size_t index, const HostTexture* thumbnail, PageListFrame& out) {
    const auto& pages = app.document.project.pages;
    const ComicPage& page = pages[index];
    const bool current = index == app.selection.current_page;
    const ThemePalette& pal = app.appearance.palette;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The minimum of 2 * 8 + 1 = 17 leaves the contents a width of at least 1, because ImGui reads
    // zero and negative sizes as special requests.
    const float card_width = std::max(ImGui::GetContentRegionAvail().x, 2 * kCardMargin + 1);
    const float inner_width = card_width - 2 * kCardMargin;

    // The contents go to channel 1 and the background later to channel 0. Merging puts channel 0
    // underneath, although it was drawn last.
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(start.x + kCardMargin, start.y + kCardMargin));
    // The group makes the contents count as one item, so that `GetItemRectMax()` below gives the
    // bottom of all of them.
    ImGui::BeginGroup();
    // Without a thumbnail the card shows just its title and buttons, and is shorter.
    if (thumbnail) {
        const float height = thumbnail_display_height(thumbnail->width(), thumbnail->height());
        const ImVec2 at = ImGui::GetCursorScreenPos();
        if (ImGui::InvisibleButton("##thumbnail", ImVec2(kThumbnailWidth, height))) out.row_click = index;
        probe_item(fmt::format("pages.thumbnail.{}", index).c_str());
        draw->AddImage(thumbnail->id(), at, ImVec2(at.x + kThumbnailWidth, at.y + height));
        ImGui::Dummy(ImVec2(0, 4 - ImGui::GetStyle().ItemSpacing.y));
    }
    if (page_row_title(index, page, current, inner_width)) out.row_click = index;
    probe_item(fmt::format("pages.title.{}", index).c_str());
    page_row_buttons(app, index, pages.size(), start.x + card_width - kCardMargin, out);
    ImGui::EndGroup();
    const ImVec2 end(start.x + card_width, ImGui::GetItemRectMax().y + kCardMargin);

    draw->ChannelsSetCurrent(0);
    const float stroke = current ? 1.6f : 1.0f;
    draw->AddRectFilled(start, end, to_imgui_color(current ? pal.accent_bg : pal.panel, 255), 8.0f);
    // The outline lies inside the card.
    draw->AddRect(ImVec2(start.x + stroke / 2, start.y + stroke / 2),
                  ImVec2(end.x - stroke / 2, end.y - stroke / 2),
                  to_imgui_color(current ? pal.accent : pal.border, 255), 8.0f, 0, stroke);
    draw->ChannelsMerge();
    probe_rect(fmt::format("pages.card.{}", index).c_str(), start, end);
    // Puts the cursor at the card's lower left corner. The empty item after it makes ImGui count
    // the card, margin included, in the layout and the scroll height.
    ImGui::SetCursorScreenPos(ImVec2(start.x, end.y));
    ImGui::Dummy(ImVec2(card_width, 0));
}

void apply_row_command(EditorApp& app, const RowCommand& command) {
    switch (command.action) {
        case RowAction::Up:
            move_page_up(app, command.index);
            break;
        case RowAction::Down:
            move_page_down(app, command.index);
            break;
        case RowAction::Duplicate:
            duplicate_page(app, command.index);
            break;
        case RowAction::Delete:
            // Cached textures are dropped only if `delete_page` reports a removed page.
            if (auto removed = delete_page(app, command.index)) forget_page_textures(app.caches, *removed);
            break;
    }
}

}  // namespace

float thumbnail_display_height(unsigned texture_width, unsigned texture_height) {
    // Avoids a division by zero for a texture without width.
    if (texture_width == 0) return 48.0f;
    // Keeps the proportions at a width of 92, within limits: 800 by 1000 gives 115, while 400 by
    // 1200 would give 276 and is held at 130. At a limit the picture is stretched or squeezed to
    // fit.
    return std::clamp(92.0f * float(std::max(texture_height, 1u)) / float(texture_width), 48.0f, 130.0f);
}

void page_list_ui(EditorApp& app) {
    const auto& pages = app.document.project.pages;
    app.caches.renders.set_inline(app.smoke.smoke_dir.has_value());
    // Has to hold one entry per page, in page order, since the loop below uses the same index for
    // both.
    const std::vector<const HostTexture*> thumbnails =
        page_thumbnails(app.caches, app.host, pages, app.document.page_versions, app.selection.current_page);

    // Every change waits until the cards are drawn: they are drawn from the pages as they were.
    PageListFrame out;
    ImGui::Dummy(ImVec2(0, 6));
    pages_heading_row(app, out);
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));

    // The cards scroll in a child window of their own, so the heading row stays in view.
    ImGui::BeginChild("##page_rows", ImVec2(0, 0), false);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The cards reuse the same ids, such as "##page_title", and the index keeps them apart.
        ImGui::PushID(int(i));
        page_row_ui(app, i, thumbnails[i], out);
        ImGui::PopID();
        ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    }
    ImGui::EndChild();

    // Runs after the last card, because these calls may change the page list that the loop and the
    // references in `page_row_ui` read from.
    if (out.add_blank) add_page(app, LayoutTemplate{0});
    if (out.row_click) select_page(app, *out.row_click);
    if (out.row_command) apply_row_command(app, *out.row_command);
}

}  // namespace vantrelo
