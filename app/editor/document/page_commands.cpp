/*
 * Changes the page list by index and keeps the current page and its selection in step with it.
 * Commands that alter the list check the index, push an undo copy, edit the pages, move the
 * current index and last record a new revision for the page now shown. That order matters: the
 * record reads the list as it stands after the edit.
 */
#include "editor/document/page_commands.h"

#include <utility>

#include "editor/document/commands.h"

namespace vantrelo {

namespace {

// Records a change of the page at `index`: dirty, new revision, that page's version.
void record_page_change(Workspace& ws, std::size_t index) {
    DocumentState& doc = ws.document;
    doc.dirty = true;
    doc.revision += 1;
    if (index < doc.project.pages.size()) doc.page_versions[doc.project.pages[index].id] = doc.revision;
}

// Both indices must be in range; the callers check them. The moved page ends at b, so b becomes
// current.
void swap_pages(Workspace& ws, std::size_t a, std::size_t b) {
    push_undo(ws);
    auto& pages = ws.document.project.pages;
    std::swap(pages[a], pages[b]);
    renumber_default_page_names(pages);
    ws.selection.current_page = b;
    record_page_change(ws, b);
}

}  // namespace

void select_page(Workspace& ws, std::size_t index) {
    ws.selection.current_page = index;
    ws.selection.clear_selection();
    ws.selection.corner_edit = false;
}

void move_page_up(Workspace& ws, std::size_t index) {
    // Index 0 is refused first, since index - 1 would wrap around.
    if (index == 0 || index >= ws.document.project.pages.size()) return;
    swap_pages(ws, index, index - 1);
}

void move_page_down(Workspace& ws, std::size_t index) {
    if (index + 1 >= ws.document.project.pages.size()) return;
    swap_pages(ws, index, index + 1);
}

void duplicate_page(Workspace& ws, std::size_t index) {
    auto& pages = ws.document.project.pages;
    if (index >= pages.size()) return;
    push_undo(ws);
    // A separate copy, because inserting can reallocate the list it came from.
    ComicPage copy = pages[index];
    refresh_page_ids(copy);
    copy.name = pages[index].name + " Copy";
    pages.insert(pages.begin() + std::ptrdiff_t(index) + 1, std::move(copy));
    ws.selection.current_page = index + 1;
    ws.selection.clear_selection();
    record_page_change(ws, index + 1);
}

std::optional<Uuid> delete_page(Workspace& ws, std::size_t index) {
    auto& pages = ws.document.project.pages;
    if (pages.size() < 2 || index >= pages.size()) return std::nullopt;
    push_undo(ws);
    const Uuid removed = pages[index].id;
    pages.erase(pages.begin() + std::ptrdiff_t(index));
    renumber_default_page_names(pages);
    // Deleting index 2 of three pages while it is shown leaves two, so the current index drops to
    // 1.
    if (ws.selection.current_page >= pages.size()) ws.selection.current_page = pages.size() - 1;
    ws.selection.clear_selection();
    // The inline editor's element may have gone with the page.
    ws.selection.inline_edit.reset();
    record_page_change(ws, ws.selection.current_page);
    return removed;
}

}  // namespace vantrelo
