// The page list's commands: show a page, move it up or down, duplicate it,
// delete it. Each change pushes one undo copy first; showing a page pushes none.
#pragma once

#include <cstddef>
#include <vector>

#include "editor/document/workspace.h"

namespace vantrelo {

// Shows page `index` on the canvas with nothing selected.
void select_page(Workspace& ws, std::size_t index);
// Swaps page `index` with the one before (after); the moved page stays current.
void move_page_up(Workspace& ws, std::size_t index);
void move_page_down(Workspace& ws, std::size_t index);
// Inserts a copy with fresh ids, named "{name} Copy", right after the page and shows it.
void duplicate_page(Workspace& ws, std::size_t index);
// Removes the page unless it is the last one left; returns the removed page's id.
std::optional<Uuid> delete_page(Workspace& ws, std::size_t index);

}  // namespace vantrelo
