// The document commands: the change bookkeeping every editing path shares,
// undo and redo, adding elements and pages, new, open and save, photo import.
// None draws anything; dialogs come through `FileDialogs`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/document/file_dialogs.h"
#include "editor/document/workspace.h"
#include "editor/look/labels.h"
#include "vantrelo/templates.h"

namespace vantrelo {

// --- Bookkeeping ---

// Replaces the status message; it shows for 4.5 seconds.
void set_status(Workspace& ws, std::string text);
// The label's English or Chinese text, chosen now and kept while it shows.
void set_status(Workspace& ws, const LabelPair& label);
// Records a change: dirty, revision + 1, and the revision as the current page's version.
void mark_page_changed(Workspace& ws);
// Keeps a copy of the document for undo (the oldest goes past 50) and empties redo.
void push_undo(Workspace& ws);
// The inspector's form of `push_undo`: one copy per pointer gesture.
void commit_snapshot(Workspace& ws, ComicProject before);

// --- Undo and redo ---

void undo(Workspace& ws);
void redo(Workspace& ws);

// --- Adding elements (on top of the current page, selected) ---

void add_element(Workspace& ws, ElementKind kind);
void add_balloon(Workspace& ws, BalloonShape shape, std::string_view text, std::string_view fill_hex,
                 TailStyle tail_style);
void add_caption(Workspace& ws);
void add_photo(Workspace& ws, FileDialogs& dialogs);
void import_photo_into(Workspace& ws, FileDialogs& dialogs, const Uuid& element_id);
void duplicate_element(Workspace& ws, const Uuid& element_id);

// One of the built-in vector assets, placed at the page centre: a speech asset
// as a balloon, any other as a sticker (the asset library's choice).
struct AssetToInsert {
    std::string_view id;
    std::string_view display_name;
    std::string_view svg;
    bool speech = false;
};
void insert_asset(Workspace& ws, const AssetToInsert& asset);

// --- The shortcuts' element commands ---

void copy_selected_element(Workspace& ws);
void paste_clipboard_element(Workspace& ws);
void delete_selected_element(Workspace& ws);
// Moves the selected unlocked element by (dx, dy); a zero move records nothing.
void nudge_selected_element(Workspace& ws, double dx, double dy);

// --- Pages and layouts ---

void add_page(Workspace& ws, LayoutTemplate layout);
// Replaces the current page by the layout's page (the chooser's "Apply").
void apply_template(Workspace& ws, LayoutTemplate layout);

// --- Files ---

void new_project(Workspace& ws);
void open_project(Workspace& ws, FileDialogs& dialogs);
// Returns whether the document was written.
bool save_project(Workspace& ws, FileDialogs& dialogs, bool save_as);

// The title as a file-name stem: letters, numbers and "-" kept, the rest "_".
std::string export_file_stem(std::string_view title);

}  // namespace vantrelo
