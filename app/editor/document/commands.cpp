// The commands that add, page, open and save (bookkeeping and history are in bookkeeping.cpp).
#include "editor/document/commands.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "vantrelo/photo.h"
#include "vantrelo/project_file.h"
#include "vantrelo/sample.h"

namespace vantrelo {

namespace {

// Built on the first call and returned by reference afterwards, so the filter outlives each dialog
// that reads it.
const FileFilter& image_filter() {
    static const FileFilter filter{"Images", {"png", "jpg", "jpeg", "webp", "bmp", "svg"}};
    return filter;
}

// Appends the element on top of the current page and selects it.
void place_on_current_page(Workspace& ws, ComicElement element) {
    // The id is copied first because the element is moved from on the next line. The page is
    // dereferenced unchecked, so callers must have established that a current page exists.
    const Uuid id = element.id;
    ws.current_page()->elements.push_back(std::move(element));
    ws.selection.select(id);
}

// Half the page size on each axis: a page 800 wide and 1200 high gives (400, 600).
CanvasPoint page_centre(const ComicPage& page) {
    return {page.width / 2, page.height / 2};
}

// A copy for the clipboard's paste and duplicate: a new id, no stored path, shifted.
ComicElement shifted_copy(const ComicElement& element, double offset) {
    // Whatever is not reset below carries over, the photo bytes and the lock included. The new id
    // keeps selection and lookup by id from confusing the copy with its source. With an offset of
    // 20, a frame at (100, 50) lands at (120, 70).
    ComicElement copy = element;
    copy.id = Uuid::new_v4();
    copy.imageStoragePath.reset();
    copy.frame.origin.x += offset;
    copy.frame.origin.y += offset;
    return copy;
}

// Only a regular file is read (a FIFO or a device would block the frame), and
// no more than the decoder takes.
std::expected<std::vector<std::uint8_t>, std::string> read_photo_file(const std::filesystem::path& path) {
    // The error code overloads turn a missing or unreachable path into a returned message instead
    // of an exception.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return std::unexpected(ec.message());
    if (!std::filesystem::is_regular_file(status)) return std::unexpected(std::string("not a regular file"));
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::unexpected(ec.message());
    if (size > kMaxEncodedBytes) return std::unexpected(std::string("file is larger than 512 MiB"));
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(std::string("cannot open the file"));
    std::vector<std::uint8_t> bytes(size);
    // An empty file skips the read and yields an empty vector; a file that has shrunk since its
    // size was taken fails here, because fewer bytes arrive than were asked for.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return std::unexpected(std::string("cannot read the file"));
    return bytes;
}

// The decoded picture is thrown away; what counts is whether the decoder accepts the bytes. The
// original encoded bytes are what the element stores.
bool decodes_as_image(const std::vector<std::uint8_t>& bytes) {
    return decode_image_bytes(bytes, 64, 64).has_value();
}

// How choosing a photo ended. The callers tell these apart because a cancelled dialog stays silent
// while other endings may reach the status line.
enum class PhotoChoice { Cancelled, NoDialog, Unreadable, Undecodable, Chosen };

// A default value means cancelled. The error text is set for the three failures, and the bytes are
// filled in just for Chosen.
struct ChosenPhoto {
    PhotoChoice choice = PhotoChoice::Cancelled;
    std::string error;
    std::vector<std::uint8_t> bytes;
};

// The open dialog for a photo, the file read and its bytes tried by the decoder.
ChosenPhoto choose_photo(FileDialogs& dialogs) {
    // The answer has two layers: the outer one fails when no dialog could be shown, the inner one
    // is empty when the user cancelled. The path is therefore reached by dereferencing twice,
    // after both checks.
    const DialogAnswer answer = dialogs.open_file_dialog(image_filter());
    if (!answer) return {PhotoChoice::NoDialog, answer.error(), {}};
    if (!*answer) return {};
    auto bytes = read_photo_file(**answer);
    if (!bytes) return {PhotoChoice::Unreadable, bytes.error(), {}};
    if (!decodes_as_image(*bytes)) return {PhotoChoice::Undecodable, "not a supported image", {}};
    return {PhotoChoice::Chosen, {}, std::move(*bytes)};
}

// Attaching goes together with queuing the element's id, so that a cached texture of the previous
// photo is dropped. Because an id is queued and not a pointer, this also works for an element that
// has not been placed on a page yet.
void attach_photo(Workspace& ws, ComicElement& element, std::vector<std::uint8_t> bytes) {
    attach_element_photo(element, std::move(bytes));
    ws.invalidated.element_photos.push_back(element.id);
}

// After new and open: the view starts over on the first page.
void start_over(Workspace& ws) {
    // The index goes back to 0 because the old one may lie beyond the new document's pages.
    // Textures are dropped as a whole, since neither new nor open raises the revision that
    // thumbnails follow.
    ws.selection.current_page = 0;
    ws.selection.reset_editing();
    ws.selection.fit_requested = true;
    ws.invalidated.drop_document_textures = true;
}

// A project file is an archive (its first bytes "PK") or a project folder; a
// save would write an archive over anything else.
bool is_project_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    char head[2] = {};
    return in.read(head, 2) && head[0] == 'P' && head[1] == 'K';
}

}  // namespace

// --- Adding elements ---

void add_element(Workspace& ws, ElementKind kind) {
    // The undo copy has to be taken before the page is touched; taken later, it would already hold
    // the new element and undo would bring back the same page. The other adding commands follow
    // the same order: copy, change, then mark the page changed.
    push_undo(ws);
    ComicPage* page = ws.current_page();
    if (!page) return;
    const CanvasPoint c = page_centre(*page);
    place_on_current_page(ws, new_element(kind, c.x, c.y));
    ws.selection.corner_edit = false;
    touch_project(ws.document.project);
    mark_page_changed(ws);
}

// Starts from the default balloon and overrides its text, fill, shape and tail. A Burst also gets
// its own font, size and colours, and the fill passed in stays as the start colour of its look.
void add_balloon(Workspace& ws, BalloonShape shape, std::string_view text, std::string_view fill_hex,
                 TailStyle tail_style) {
    push_undo(ws);
    ComicPage* page = ws.current_page();
    if (!page) return;
    const CanvasPoint c = page_centre(*page);
    ComicElement balloon = new_element(ElementKind::Balloon, c.x, c.y);
    balloon.text = std::string(text);
    balloon.fillHex = std::string(fill_hex);
    if (balloon.artwork) balloon.artwork->shape = shape;
    if (shape == BalloonShape::Burst) {
        balloon.fontName = "Bangers-Regular";
        balloon.fontSize = 34;
        // Only the size changes, not the origin, so the larger or smaller frame extends from the
        // corner the default size gave it.
        balloon.frame.size = {210, 150};
        if (balloon.artwork) {
            balloon.artwork->gradientEndHex = "#FF9F1C";
            balloon.artwork->textHex = "#D62828";
        }
    }
    ComicBalloonTail tail = new_balloon_tail();
    tail.tip = CanvasPoint{0.45, 1.38};
    tail.style = tail_style;
    // Replaces the whole list, so the balloon ends up with exactly this one tail whatever the
    // default had.
    balloon.balloonTails = std::vector<ComicBalloonTail>{tail};
    place_on_current_page(ws, std::move(balloon));
    mark_page_changed(ws);
}

void add_caption(Workspace& ws) {
    push_undo(ws);
    ComicPage* page = ws.current_page();
    if (!page) return;
    const CanvasPoint c = page_centre(*page);
    ComicElement caption = new_element(ElementKind::Caption, c.x, c.y);
    // Artwork is optional on an element, so its styling is skipped when there is none and the
    // caption is still added.
    if (caption.artwork) {
        caption.artwork->shape = BalloonShape::Slant;
        caption.artwork->gradientEndHex = "#0347AA";
    }
    place_on_current_page(ws, std::move(caption));
    mark_page_changed(ws);
}

// Looks for a place for the photo in three steps: the selected element if it is an unlocked panel,
// image or sticker, then the first unlocked panel without a photo, then a new image element at the
// page centre. A selected balloon or a locked panel falls through to the later steps.
void add_photo(Workspace& ws, FileDialogs& dialogs) {
    if (const ComicElement* selected = ws.selected_on_current_page()) {
        const bool takes_photo = selected->kind == ElementKind::Panel ||
                                 selected->kind == ElementKind::Image ||
                                 selected->kind == ElementKind::Sticker;
        if (takes_photo && !selected->isLocked) {
            import_photo_into(ws, dialogs, selected->id);
            return;
        }
    }
    ChosenPhoto photo = choose_photo(dialogs);
    // Every ending but Chosen returns before the undo copy is made, so a cancelled or failed
    // choice leaves the document and its history as they were.
    switch (photo.choice) {
        case PhotoChoice::Cancelled:
            return;
        case PhotoChoice::Unreadable:
            return;  // dropped without a word
        case PhotoChoice::NoDialog:
        case PhotoChoice::Undecodable:
            set_status(ws, "Failed to read image: " + photo.error);
            return;
        case PhotoChoice::Chosen:
            break;
    }
    push_undo(ws);
    ComicPage* page = ws.current_page();
    if (!page) return;
    // A panel counts as empty both when it has no image bytes and when it has a zero-length
    // buffer. The search runs in element order, so with two empty panels the one lower in the
    // stack is filled first.
    auto empty_panel = std::ranges::find_if(page->elements, [](const ComicElement& e) {
        return e.kind == ElementKind::Panel && !e.isLocked && !(e.imageBytes && !e.imageBytes->empty());
    });
    if (empty_panel != page->elements.end()) {
        attach_photo(ws, *empty_panel, std::move(photo.bytes));
        ws.selection.select(empty_panel->id);
        mark_page_changed(ws);
        set_status(ws, LabelPair{"Placed photo in panel", "照片已自动填入空面板"});
        return;
    }
    const CanvasPoint c = page_centre(*page);
    ComicElement image = new_element(ElementKind::Image, c.x, c.y);
    // The photo is attached while the element is still a local, because placing it moves it away.
    attach_photo(ws, image, std::move(photo.bytes));
    place_on_current_page(ws, std::move(image));
    mark_page_changed(ws);
}

// Replaces the photo of one given element and reports every failure, an unreadable file included.
// The element is looked up by id after the dialog has closed, so no pointer is held while it is
// open.
void import_photo_into(Workspace& ws, FileDialogs& dialogs, const Uuid& element_id) {
    ChosenPhoto photo = choose_photo(dialogs);
    if (photo.choice == PhotoChoice::Cancelled) return;
    if (photo.choice != PhotoChoice::Chosen) {
        set_status(ws, "Failed to read image: " + photo.error);
        return;
    }
    push_undo(ws);
    ComicElement* element = ws.find_on_current_page(element_id);
    if (!element) return;
    attach_photo(ws, *element, std::move(photo.bytes));
    mark_page_changed(ws);
    set_status(ws, LabelPair{"Photo imported", "照片已导入面板"});
}

void duplicate_element(Workspace& ws, const Uuid& element_id) {
    push_undo(ws);
    const ComicElement* element = ws.find_on_current_page(element_id);
    if (!element) return;
    // The copy is complete before it is placed: appending can reallocate the element list and
    // leave the source pointer dangling.
    ComicElement copy = shifted_copy(*element, 20);
    place_on_current_page(ws, std::move(copy));
    mark_page_changed(ws);
}

void insert_asset(Workspace& ws, const AssetToInsert& asset) {
    push_undo(ws);
    ComicPage* page = ws.current_page();
    if (!page) return;
    const CanvasPoint c = page_centre(*page);
    ComicElement element = new_element(asset.speech ? ElementKind::Balloon : ElementKind::Sticker, c.x, c.y);
    element.assetIdentifier = std::string(asset.id);
    // The SVG text is stored as the element's image bytes, in the same field that holds a photo.
    element.imageBytes = SharedBytes(std::vector<std::uint8_t>(asset.svg.begin(), asset.svg.end()));
    // Sizes replace the default after the constructor placed the frame: the top-left corner stays.
    if (asset.speech) {
        element.text = "HELLO!";
        element.frame.size = {220, 130};
        element.balloonTails = std::vector<ComicBalloonTail>{};
    } else if (asset.id.find("divider") != std::string_view::npos) {
        element.frame.size = {420, 22};
    } else if (asset.id.find("badge") != std::string_view::npos) {
        element.frame.size = {76, 76};
    }
    place_on_current_page(ws, std::move(element));
    mark_page_changed(ws);
    set_status(ws,
               fmt::format("{}: {}", tr(ws.chinese_ui, LabelPair{"Inserted", "已插入"}), asset.display_name));
}

// --- The shortcuts' element commands ---

void copy_selected_element(Workspace& ws) {
    const auto& selected = ws.selection.selected_element();
    if (!selected || !ws.current_page()) return;
    const ComicElement* element = ws.find_on_current_page(*selected);
    // The clipboard holds a full copy, so later edits or deletion of the source do not affect it.
    // New and open leave it alone, which lets an element be pasted into another document.
    ws.document.clipboard_element =
        element ? std::optional<ComicElement>(*element) : std::optional<ComicElement>();
    set_status(ws, LabelPair{"Copied element", "已复制元素"});
}

void paste_clipboard_element(Workspace& ws) {
    if (!ws.document.clipboard_element) return;
    // The shift is applied to a copy, not to the clipboard, so it does not add up: pasting twice
    // from (100, 100) gives (124, 124) both times.
    ComicElement copy = shifted_copy(*ws.document.clipboard_element, 24);
    push_undo(ws);
    if (!ws.current_page()) return;
    place_on_current_page(ws, std::move(copy));
    mark_page_changed(ws);
}

void delete_selected_element(Workspace& ws) {
    // Copied by value, so the id stays usable whatever happens to the selection. A locked element
    // fails the test below and stays on the page.
    const auto selected = ws.selection.selected_element();
    if (!selected) return;
    push_undo(ws);
    if (ComicPage* page = ws.current_page())
        std::erase_if(page->elements,
                      [&](const ComicElement& e) { return e.id == *selected && !e.isLocked; });
    ws.selection.clear_selection();
    ws.selection.corner_edit = false;
    mark_page_changed(ws);
}

void nudge_selected_element(Workspace& ws, double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    ComicElement* element = ws.selected_on_current_page();
    if (!element || element->isLocked) return;
    // The element pointer stays valid across this call, because the undo copy is made from the
    // document without moving its pages or elements.
    push_undo(ws);
    element->frame.origin.x += dx;
    element->frame.origin.y += dy;
    mark_page_changed(ws);
}

// --- Pages and layouts ---

void add_page(Workspace& ws, LayoutTemplate layout) {
    push_undo(ws);
    auto& pages = ws.document.project.pages;
    // Page numbers start at 1: with three pages present the new one is built as number 4 and shown
    // at index 3. The index is set before the page is marked changed, so the new revision goes to
    // the new page.
    pages.push_back(build_template_page(layout, std::uint32_t(pages.size() + 1)));
    ws.selection.current_page = pages.size() - 1;
    ws.selection.reset_editing();
    touch_project(ws.document.project);
    mark_page_changed(ws);
    ws.selection.fit_requested = true;
    set_status(ws, fmt::format("{}: {}", tr(ws.chinese_ui, LabelPair{"Added page", "已添加页面"}),
                               template_name(layout)));
}

void apply_template(Workspace& ws, LayoutTemplate layout) {
    push_undo(ws);
    // The number comes from the page's position, so replacing index 2 builds page 3. The old
    // page's elements go with it, which is why selection and inline editing are reset; undo brings
    // them back.
    ComicPage built = build_template_page(layout, std::uint32_t(ws.selection.current_page + 1));
    ComicPage* page = ws.current_page();
    if (page) *page = std::move(built);
    ws.selection.reset_editing();
    touch_project(ws.document.project);
    mark_page_changed(ws);
    ws.selection.fit_requested = true;
    // Nothing was applied to a page that does not exist: nothing to report.
    if (page)
        set_status(ws, fmt::format("{}: {}", tr(ws.chinese_ui, LabelPair{"Applied layout", "已应用模板"}),
                                   template_name(layout)));
}

// --- Files ---

void new_project(Workspace& ws) {
    // The replaced document goes on the undo stack, so undo can bring it back. The path is not
    // part of that copy, so a save after such an undo asks for a file.
    push_undo(ws);
    ComicProject project = sample_project();
    project.title = "Untitled Comic";
    project.pages.clear();
    project.pages.push_back(build_template_page(3, 1));
    ws.document.project = std::move(project);
    ws.document.project_path.reset();
    ws.document.dirty = false;
    start_over(ws);
    set_status(ws, LabelPair{"New project created", "已创建新漫画项目"});
}

void open_project(Workspace& ws, FileDialogs& dialogs) {
    const DialogAnswer answer =
        dialogs.open_file_dialog(FileFilter{"Vantrelo Project", {"vantrelo", "json"}});
    if (!answer) {
        set_status(ws, "Open failed: " + answer.error());
        return;
    }
    if (!*answer) return;
    const std::filesystem::path& path = **answer;
    // The file is loaded in full before the open document is touched, so a failed load leaves the
    // project, its path and its history in place.
    auto loaded = load_project_file(path);
    if (!loaded) {
        set_status(ws, "Open failed: " + loaded.error());
        return;
    }
    DocumentState& doc = ws.document;
    doc.project = std::move(*loaded);
    // Only a project file is saved back in place; a plain JSON document asks for a new path.
    doc.project_path = is_project_file(path) ? std::optional(path) : std::nullopt;
    doc.dirty = false;
    // Unlike a new project, opening one clears both stacks, so undo does not lead back into the
    // previous document.
    doc.undo_stack.clear();
    doc.redo_stack.clear();
    start_over(ws);
    set_status(ws, LabelPair{"Opened project", "已打开项目"});
}

// Asks for a path on "save as" or when none is known, and otherwise writes to the known one. A
// title "Untitled Comic" is offered as "Untitled_Comic.vantrelo". Cancelling returns false without
// a message, so a caller must not treat false as an error already reported.
bool save_project(Workspace& ws, FileDialogs& dialogs, bool save_as) {
    DocumentState& doc = ws.document;
    std::filesystem::path path;
    if (save_as || !doc.project_path) {
        const DialogAnswer answer = dialogs.save_file_dialog(
            export_file_stem(doc.project.title) + ".vantrelo", FileFilter{"Vantrelo Project", {"vantrelo"}});
        if (!answer) {
            set_status(ws, "Save failed: " + answer.error());
            return false;
        }
        if (!*answer) return false;
        path = **answer;
    } else {
        path = *doc.project_path;
    }
    touch_project(doc.project);
    if (auto saved = save_project_file(doc.project, path); !saved) {
        set_status(ws, "Save failed: " + saved.error());
        return false;
    }
    // The path and the dirty flag change after the write has succeeded; on failure the document
    // still counts as unsaved and keeps its former path.
    doc.project_path = path;
    doc.dirty = false;
    set_status(ws, LabelPair{"Project saved (.vantrelo)", "项目已保存 (.vantrelo)"});
    return true;
}

}  // namespace vantrelo
