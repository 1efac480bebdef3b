// The change bookkeeping shared by every editing path, and undo and redo.
#include <utility>

#include "editor/document/commands.h"

namespace vantrelo {

namespace {

void push_bounded(std::vector<ComicProject>& stack, ComicProject copy) {
    if (stack.size() >= kUndoLimit) stack.erase(stack.begin());
    stack.push_back(std::move(copy));
}

// After undo or redo: every page that is not the same as its namesake before
// gets the new revision, so each stale thumbnail renders again, not only the current one's.
void record_restored_pages(Workspace& ws, const ComicProject& before) {
    DocumentState& doc = ws.document;
    doc.dirty = true;
    doc.revision += 1;
    std::unordered_map<Uuid, const ComicPage*, UuidHash> old_pages;
    for (const ComicPage& page : before.pages) old_pages.emplace(page.id, &page);
    for (const ComicPage& page : doc.project.pages) {
        auto it = old_pages.find(page.id);
        if (it == old_pages.end() || !(*it->second == page)) doc.page_versions[page.id] = doc.revision;
    }
    if (const ComicPage* page = ws.current_page()) doc.page_versions[page->id] = doc.revision;
}

// Undo and redo alike: `from` gives the document back, `to` keeps the one replaced.
bool restore(Workspace& ws, std::vector<ComicProject>& from, std::vector<ComicProject>& to) {
    if (from.empty()) return false;
    ComicProject restored = std::move(from.back());
    from.pop_back();
    ComicProject before = std::exchange(ws.document.project, std::move(restored));
    const std::size_t pages = ws.document.project.pages.size();
    if (ws.selection.current_page >= pages) ws.selection.current_page = pages == 0 ? 0 : pages - 1;
    ws.selection.reset_editing();
    record_restored_pages(ws, before);
    push_bounded(to, std::move(before));
    return true;
}

}  // namespace

void set_status(Workspace& ws, std::string text) {
    ws.document.status = StatusMessage{std::move(text), SteadyClock::now()};
}

void set_status(Workspace& ws, const LabelPair& label) {
    set_status(ws, std::string(ws.chinese_ui ? label.chinese : label.english));
}

void mark_page_changed(Workspace& ws) {
    DocumentState& doc = ws.document;
    doc.dirty = true;
    doc.revision += 1;
    if (const ComicPage* page = ws.current_page()) doc.page_versions[page->id] = doc.revision;
}

void push_undo(Workspace& ws) {
    push_bounded(ws.document.undo_stack, ws.document.project);
    ws.document.redo_stack.clear();
}

void commit_snapshot(Workspace& ws, ComicProject before) {
    if (ws.document.gesture_snapshot_taken) return;
    push_bounded(ws.document.undo_stack, std::move(before));
    ws.document.redo_stack.clear();
    ws.document.gesture_snapshot_taken = true;
}

void undo(Workspace& ws) {
    if (restore(ws, ws.document.undo_stack, ws.document.redo_stack))
        set_status(ws, LabelPair{"Undone", "已撤销"});
}

void redo(Workspace& ws) {
    if (restore(ws, ws.document.redo_stack, ws.document.undo_stack))
        set_status(ws, LabelPair{"Redone", "已重做"});
}

}  // namespace vantrelo
