// The commands that add, page, open and save (bookkeeping and history are in bookkeeping.cpp).
#include "editor/document/commands.h"

namespace vantrelo {

void add_element(Workspace&, ElementKind) {}
void add_balloon(Workspace&, BalloonShape, std::string_view, std::string_view, TailStyle) {}
void add_caption(Workspace&) {}
void add_photo(Workspace&, FileDialogs&) {}
void import_photo_into(Workspace&, FileDialogs&, const Uuid&) {}
void duplicate_element(Workspace&, const Uuid&) {}
void copy_selected_element(Workspace&) {}
void paste_clipboard_element(Workspace&) {}
void delete_selected_element(Workspace&) {}
void nudge_selected_element(Workspace&, double, double) {}
void add_page(Workspace&, LayoutTemplate) {}
void apply_template(Workspace&, LayoutTemplate) {}
void new_project(Workspace&) {}
void open_project(Workspace&, FileDialogs&) {}
bool save_project(Workspace&, FileDialogs&, bool) {
    return false;
}
std::string export_file_stem(std::string_view) {
    return "untitled_comic";
}

}  // namespace vantrelo
