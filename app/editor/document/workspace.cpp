/*
 * Turns the stored page index and selected id into pointers, looked up afresh on each call. They
 * point into the page and element vectors, so adding or removing entries there can invalidate
 * them.
 */
#include "editor/document/workspace.h"

#include <algorithm>

namespace vantrelo {

ComicPage* Workspace::current_page() {
    auto& pages = document.project.pages;
    // The range check also covers an empty document, where index 0 gives null.
    return selection.current_page < pages.size() ? &pages[selection.current_page] : nullptr;
}

const ComicPage* Workspace::current_page() const {
    const auto& pages = document.project.pages;
    return selection.current_page < pages.size() ? &pages[selection.current_page] : nullptr;
}

ComicElement* Workspace::find_on_current_page(const Uuid& id) {
    ComicPage* page = current_page();
    if (!page) return nullptr;
    auto it = std::ranges::find_if(page->elements, [&](const ComicElement& e) { return e.id == id; });
    return it == page->elements.end() ? nullptr : &*it;
}

ComicElement* Workspace::selected_on_current_page() {
    const auto& id = selection.selected_element();
    return id ? find_on_current_page(*id) : nullptr;
}

}  // namespace vantrelo
