// The page list's commands over a bare workspace.
#include <gtest/gtest.h>

#include "editor/document/commands.h"
#include "editor/document/page_commands.h"

namespace vantrelo {
namespace {

// Builds the pages directly in the project, not through commands, so the tests start without undo
// steps of their own making. Each page holds one panel, giving the tests an element to select and
// an element id to compare.
Workspace workspace_with(std::vector<std::string> names) {
    Workspace ws;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ComicPage page = new_page(std::uint32_t(i + 1));
        page.name = names[i];
        page.elements.push_back(new_element(ElementKind::Panel, 100, 100));
        ws.document.project.pages.push_back(std::move(page));
    }
    return ws;
}

std::vector<std::string> names(const Workspace& ws) {
    std::vector<std::string> out;
    for (const ComicPage& page : ws.document.project.pages) out.push_back(page.name);
    return out;
}

TEST(PageCommands, ShowingAPageKeepsNoUndoStep) {
    Workspace ws = workspace_with({"Page 1", "Page 2"});
    // Selection and corner editing are both switched on first; otherwise the checks below could
    // pass without select_page clearing anything.
    ws.selection.select(ws.document.project.pages[0].elements[0].id);
    ws.selection.corner_edit = true;
    select_page(ws, 1);
    EXPECT_EQ(ws.selection.current_page, 1u);
    EXPECT_FALSE(ws.selection.selected_element());
    EXPECT_FALSE(ws.selection.corner_edit);
    EXPECT_TRUE(ws.document.undo_stack.empty());
    EXPECT_FALSE(ws.document.dirty);
}

TEST(PageCommands, MovingRenumbersDefaultNamesAndFollowsThePage) {
    Workspace ws = workspace_with({"Page 1", "Page 2", "Page 3"});
    const Uuid moved = ws.document.project.pages[1].id;
    move_page_down(ws, 1);
    // The names read the same as before the move because default names follow position: the page
    // that was "Page 2" is now "Page 3". Only the id shows that the pages really changed places.
    EXPECT_EQ(names(ws), (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
    EXPECT_EQ(ws.document.project.pages[2].id, moved);
    EXPECT_EQ(ws.selection.current_page, 2u);
    EXPECT_EQ(ws.document.page_versions.at(moved), ws.document.revision);
    EXPECT_TRUE(ws.document.dirty);
    EXPECT_EQ(ws.document.undo_stack.size(), 1u);

    Workspace named = workspace_with({"Cover", "Page 2"});
    move_page_up(named, 1);
    // Only default names are renumbered. "Page 2" becomes "Page 1" at index 0, while "Cover" keeps
    // its name at index 1.
    EXPECT_EQ(names(named), (std::vector<std::string>{"Page 1", "Cover"}));
    EXPECT_EQ(named.selection.current_page, 0u);
    undo(named);
    EXPECT_EQ(names(named), (std::vector<std::string>{"Cover", "Page 2"}));

    // Out of range: nothing, not even an undo step.
    move_page_up(named, 0);
    move_page_down(named, 1);
    // The undo above already took back the one successful move, so an empty stack shows that
    // neither refused move added a step.
    EXPECT_TRUE(named.document.undo_stack.empty());
}

TEST(PageCommands, DuplicateInsertsAFreshCopyAfterThePage) {
    Workspace ws = workspace_with({"Page 1", "Page 2"});
    duplicate_page(ws, 0);
    // Unlike a move or a delete, a duplicate leaves the later default names alone: "Page 2" keeps
    // its name although it now sits at index 2.
    EXPECT_EQ(names(ws), (std::vector<std::string>{"Page 1", "Page 1 Copy", "Page 2"}));
    const auto& pages = ws.document.project.pages;
    EXPECT_NE(pages[1].id, pages[0].id);
    // The elements need new ids as well as the page, or an id would no longer name a single
    // element in the project.
    EXPECT_NE(pages[1].elements[0].id, pages[0].elements[0].id);
    EXPECT_EQ(ws.selection.current_page, 1u);
    EXPECT_EQ(ws.document.page_versions.at(pages[1].id), ws.document.revision);
    undo(ws);
    EXPECT_EQ(names(ws), (std::vector<std::string>{"Page 1", "Page 2"}));
}

TEST(PageCommands, DeleteKeepsTheIndexWithinTheList) {
    struct Case {
        std::size_t current;
        std::size_t deleted;
        std::size_t current_after;
        std::size_t shown_after;  // the page's index before the delete
    } cases[] = {
        {1, 0, 1, 2},  // a page before the current one: the page that followed moves under the index
        {2, 2, 1, 1},  // the last page while current: the new last page
        {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Workspace ws = workspace_with({"Page 1", "Page 2", "Page 3"});
        // Taken before the delete, since the indices shift afterwards and only the id still
        // identifies the page expected on show.
        const Uuid shown = ws.document.project.pages[c.shown_after].id;
        ws.selection.current_page = c.current;
        ws.selection.select(ws.document.project.pages[c.current].elements[0].id);
        const Uuid removed = ws.document.project.pages[c.deleted].id;
        EXPECT_EQ(delete_page(ws, c.deleted), removed);
        EXPECT_EQ(ws.document.project.pages.size(), 3u - 1);
        EXPECT_EQ(ws.selection.current_page, c.current_after);
        EXPECT_EQ(ws.current_page()->id, shown);
        // The selection goes even when its element survives, as in the third case, where page 0
        // stays current and page 1 is deleted.
        EXPECT_FALSE(ws.selection.selected_element());
        EXPECT_EQ(ws.document.page_versions.at(ws.current_page()->id), ws.document.revision);
        // Default names follow the positions.
        EXPECT_EQ(names(ws), (std::vector<std::string>{"Page 1", "Page 2"}));
        undo(ws);
        EXPECT_EQ(ws.document.project.pages.size(), 3u);
    }
    Workspace single = workspace_with({"Page 1"});
    // The only page cannot be deleted: the call returns no id and leaves both the list and the
    // undo stack as they were.
    EXPECT_EQ(delete_page(single, 0), std::nullopt);
    EXPECT_EQ(single.document.project.pages.size(), 1u);
    EXPECT_TRUE(single.document.undo_stack.empty());
}

}  // namespace
}  // namespace vantrelo
