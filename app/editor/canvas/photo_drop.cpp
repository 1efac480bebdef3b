/*
 * Takes a dropped photo from path to page: the extension test and the file reader vet the file,
 * and drop_photo places the bytes. Refusals are reported by the return value, and the document is
 * touched only after the bytes have decoded and a page is known.
 */
#include "editor/canvas/photo_drop.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "editor/canvas/hit_test.h"
#include "editor/document/commands.h"
#include "vantrelo/photo.h"

namespace vantrelo {

bool has_photo_extension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    if (ext.empty()) return false;
    // Drops the leading dot, so ".JPG" becomes "JPG" and then "jpg". Only ASCII letters are
    // lowered, independent of the locale.
    ext.erase(0, 1);
    std::ranges::transform(ext, ext.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    for (const char* known : {"png", "jpg", "jpeg", "webp", "bmp", "svg"}) {
        if (ext == known) return true;
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> read_dropped_file(const std::filesystem::path& path) {
    std::error_code ec;
    // A folder, a device or a pipe is not a photo; reading one could block or never end.
    if (!std::filesystem::is_regular_file(path, ec) || ec) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxDroppedFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    // A file that shrank since it was measured fails this read. An empty file skips it and yields
    // an empty vector.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return std::nullopt;
    // The file grew since it was measured: read no further than the limit allows.
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return bytes;
}

bool drop_photo(Workspace& ws, std::vector<std::uint8_t> bytes, const CanvasView& view,
                std::optional<ImVec2> pointer) {
    ComicPage* page = ws.current_page();
    if (!page) return false;
    // Bytes that do not decode would replace a good photo with nothing visible.
    if (!decode_image_bytes(bytes, 1024, 1024)) return false;
    auto holds_photo = [](const ComicElement& e) {
        return e.kind == ElementKind::Panel || e.kind == ElementKind::Image || e.kind == ElementKind::Sticker;
    };
    std::optional<std::size_t> target;
    if (pointer) {
        const auto hit = element_at_point(*page, view.origin, view.zoom, *pointer);
        // A locked element or one that cannot hold a photo is not a target, and the search for an
        // empty panel takes over.
        if (hit && holds_photo(page->elements[*hit]) && !page->elements[*hit].isLocked) target = hit;
    }
    if (!target) {
        auto empty = std::ranges::find_if(page->elements, [](const ComicElement& e) {
            return e.kind == ElementKind::Panel && !e.isLocked && !e.imageBytes;
        });
        if (empty != page->elements.end()) target = std::size_t(empty - page->elements.begin());
    }
    // Comes after every refusal, so an ignored drop leaves no undo step. The target is kept as an
    // index and the page is fetched again, so no earlier page pointer is used past this call.
    push_undo(ws);
    page = ws.current_page();
    if (target) {
        ComicElement& e = page->elements[*target];
        attach_element_photo(e, std::move(bytes));
        ws.invalidated.element_photos.push_back(e.id);
        ws.selection.select(e.id);
        mark_page_changed(ws);
        set_status(ws, LabelPair{"Photo dropped into panel", "照片已拖入分镜面板"});
    } else {
        ComicElement e = new_element(ElementKind::Image, page->width * 0.5, page->height * 0.5);
        attach_element_photo(e, std::move(bytes));
        // Copied before the element is moved into the page, since the selection needs it
        // afterwards.
        const Uuid id = e.id;
        page->elements.push_back(std::move(e));
        ws.selection.select(id);
        mark_page_changed(ws);
        set_status(ws, LabelPair{"Added photo layer", "已添加照片图层"});
    }
    return true;
}

}  // namespace vantrelo
