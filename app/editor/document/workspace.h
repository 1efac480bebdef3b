// The open document with its history, the page and element being worked on,
// and the status line: everything the document commands read and change.
// Plain C++ over the core, so the commands are tested without any toolkit.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vantrelo/model.h"

namespace vantrelo {

using SteadyClock = std::chrono::steady_clock;
using SteadyInstant = SteadyClock::time_point;

// The status-line message and the moment it was set.
struct StatusMessage {
    std::string text;
    SteadyInstant set_at;
};

// The undo stack's bound: the oldest copy goes when a 51st arrives.
inline constexpr std::size_t kUndoLimit = 50;

// The document and its history.
struct DocumentState {
    ComicProject project;
    // The archive or project folder the document came from or was last saved to;
    // none for a new document or one read from a plain JSON file.
    std::optional<std::filesystem::path> project_path;
    bool dirty = false;
    std::uint64_t revision = 1;  // only grows, never reset
    // The revision at which each page last changed; thumbnails follow it.
    std::unordered_map<Uuid, std::uint64_t, UuidHash> page_versions;
    std::vector<ComicProject> undo_stack;  // oldest first, at most kUndoLimit
    std::vector<ComicProject> redo_stack;  // most recent last
    bool gesture_snapshot_taken = false;
    std::optional<ComicElement> clipboard_element;
    std::optional<StatusMessage> status;
};

// The page on the canvas and what is selected or edited on it.
class PageSelection {
  public:
    std::size_t current_page = 0;  // checked against the page count by every user
    bool fit_requested = true;
    // Freeform corner editing of the selected panel (set by the inspector).
    bool corner_edit = false;
    // The element whose text is edited in place on the canvas.
    std::optional<Uuid> inline_edit;
    bool focus_inline_editor = false;

    const std::optional<Uuid>& selected_element() const { return selected_; }
    // The one way to change the selection: corner editing ends whenever it changes.
    void select(std::optional<Uuid> id) {
        if (id != selected_) corner_edit = false;
        selected_ = id;
    }
    void clear_selection() { select(std::nullopt); }
    // Selection, corner editing and inline editing all end (after undo, open, a new page...).
    void reset_editing() {
        clear_selection();
        corner_edit = false;
        inline_edit.reset();
        focus_inline_editor = false;
    }

  private:
    std::optional<Uuid> selected_;
};

// What the canvas caches must drop after a command: the commands know nothing
// of textures, the caches read this before they draw.
struct TextureInvalidation {
    // New, open: every page and element texture goes (asset thumbnails stay).
    bool drop_document_textures = false;
    // A photo attached to these elements.
    std::vector<Uuid> element_photos;
};

// The part of the editor the document commands work on. `EditorApp` is one.
struct Workspace {
    DocumentState document;
    PageSelection selection;
    // Labels and new status messages in Chinese; English when false.
    bool chinese_ui = false;
    TextureInvalidation invalidated;

    // The current page, or null when `current_page` is out of range.
    ComicPage* current_page();
    const ComicPage* current_page() const;
    // The element with `id` on the current page, or null.
    ComicElement* find_on_current_page(const Uuid& id);
    // The selected element on the current page, or null.
    ComicElement* selected_on_current_page();
};

}  // namespace vantrelo
