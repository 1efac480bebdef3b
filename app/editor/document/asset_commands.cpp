#include "editor/document/asset_commands.h"

#include <fmt/core.h>

#include "editor/document/commands.h"

namespace vantrelo {

namespace {

// The inserted size; the constructor's default where none is set.
std::optional<CanvasSize> inserted_size(const BuiltinAsset& asset) {
    if (asset.speech) return CanvasSize{220, 130};
    if (asset.id.find("divider") != std::string_view::npos) return CanvasSize{420, 22};
    if (asset.id.find("badge") != std::string_view::npos) return CanvasSize{76, 76};
    return std::nullopt;
}

}  // namespace

void insert_builtin_asset(Workspace& ws, const BuiltinAsset& asset) {
    push_undo(ws);
    ComicPage* page = ws.current_page();
    if (!page) return;
    ComicElement element = new_element(asset.speech ? ElementKind::Balloon : ElementKind::Sticker,
                                       page->width / 2, page->height / 2);
    element.assetIdentifier = std::string(asset.id);
    element.imageBytes = SharedBytes(std::vector<std::uint8_t>(asset.svg.begin(), asset.svg.end()));
    if (asset.speech) {
        element.text = "HELLO!";
        // The drawing carries its own tail.
        element.balloonTails = std::vector<ComicBalloonTail>{};
    }
    // Only the size changes: the corner stays where the default size put it.
    if (const std::optional<CanvasSize> size = inserted_size(asset)) element.frame.size = *size;
    const Uuid id = element.id;
    page->elements.push_back(std::move(element));
    ws.selection.select(id);
    mark_page_changed(ws);
    set_status(ws,
               fmt::format("{}: {}", tr(ws.chinese_ui, LabelPair{"Inserted", "已插入"}), asset.display_name));
}

}  // namespace vantrelo
