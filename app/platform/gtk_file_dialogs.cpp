/*
 * Runs GTK's dialogs to completion inside the calling frame. Both entry points start GTK on first
 * use, build a chooser with its filter and starting folder, and hand it to one routine that ties
 * it to the editor's window, waits for the answer and destroys it. Afterwards the ImGui input
 * state is cleared, whether a file was chosen or not. The folder of the last chosen file is shared
 * by the open and save dialogs.
 */
#include "platform/gtk_file_dialogs.h"

#include <gtk/gtk.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#endif
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <system_error>

#include "platform/window_handle.h"

namespace vantrelo::platform {

namespace {

// Starts GTK once. Numbers must keep their dot: GTK may not change the locale.
std::expected<void, std::string> ensure_gtk() {
    // A failed start is remembered too: later calls return the error at once and do not try again.
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state == 0) {
        // This and the backend choice take effect only when made before GTK is initialised.
        gtk_disable_setlocale();
#ifdef GDK_WINDOWING_X11
        // The editor's window is an X11 window; the dialog must live on the same server.
        gdk_set_allowed_backends("x11");
#endif
        // gtk_init_check reports a missing display by its result, where gtk_init would end the
        // program.
        state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    }
    if (state < 0)
        return std::unexpected(std::string("file dialogs are not available: GTK cannot open the display"));
    return {};
}

// No GTK main loop runs between dialogs, so the events left after a destroy are handled here;
// without this the closed dialog could stay on the screen.
void drain_gtk_events() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// The editor's window did not see what happened while the dialog was up: no
// key or button it saw pressed is held any longer, and the press that opened
// the dialog (a double-click, say) must not end as a click on a widget.
void forget_toolkit_input() {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    for (bool& down : io.KeysDown) down = false;
    for (bool& down : io.MouseDown) down = false;
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    io.AddFocusEvent(false);
    // With no active widget left, a later button release has nothing to complete a click on.
    ImGui::ClearActiveID();
}

// GTK's patterns are case-sensitive, so each letter becomes a pair: "png" gives "*.[pP][nN][gG]"
// and "mp3" gives "*.[mM][pP]3".
std::string case_free_pattern(const std::string& extension) {
    std::string pattern = "*.";
    for (char c : extension) {
        const char lower = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        const char upper = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (lower == upper) {
            pattern += c;
        } else {
            pattern += '[';
            pattern += lower;
            pattern += upper;
            pattern += ']';
        }
    }
    return pattern;
}

void add_filter(GtkWidget* dialog, const FileFilter& filter) {
    // The new filter has a floating reference that the chooser takes over, so it is not released
    // here.
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, filter.name.c_str());
    for (const std::string& ext : filter.extensions)
        gtk_file_filter_add_pattern(f, case_free_pattern(ext).c_str());
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), f);
}

// Keeps the dialog above the editor's window and tied to it.
struct Parent {
    GdkWindow* foreign = nullptr;
    ~Parent() {
        // The foreign window wrapper is a reference of our own; dropping it does not close the
        // editor's window.
        if (foreign) g_object_unref(foreign);
    }
};

void attach_to_editor(GtkWidget* dialog, Parent& parent) {
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    // The dialog has no GdkWindow before it is realized, and the code below needs one.
    gtk_widget_realize(dialog);
#ifdef GDK_WINDOWING_X11
    GLFWwindow* window = current_glfw_window();
    GdkWindow* own = gtk_widget_get_window(dialog);
    // Without either window the dialog still runs, modal and kept above, only not tied to the
    // editor.
    if (!window || !own) return;
    const Window xid = glfwGetX11Window(window);
    GdkDisplay* display = gdk_window_get_display(own);
    if (xid && GDK_IS_X11_DISPLAY(display)) {
        parent.foreign = gdk_x11_window_foreign_new_for_display(display, xid);
        if (parent.foreign) gdk_window_set_transient_for(own, parent.foreign);
    }
#else
    (void)parent;
#endif
}

// Where the next dialog starts: the folder of the last file chosen, else the working folder.
std::filesystem::path& last_folder() {
    static std::filesystem::path folder;
    return folder;
}

void start_in_last_folder(GtkWidget* dialog) {
    // The error code overloads keep a vanished or unreadable folder from throwing; the working
    // folder takes its place.
    std::error_code ec;
    std::filesystem::path folder = last_folder();
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        folder = std::filesystem::current_path(ec);
    if (!folder.empty())
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.string().c_str());
}

// Runs the dialog; the chosen path, or none when cancelled.
std::optional<std::filesystem::path> run_dialog(GtkWidget* dialog) {
    // Has to outlive gtk_dialog_run, since it holds the window the dialog is tied to.
    Parent parent;
    attach_to_editor(dialog, parent);
    std::optional<std::filesystem::path> chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // The name is null when the selection has no local file; the result is then the same as
        // for a cancel. A name that is returned belongs to the caller, hence the g_free.
        if (char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            chosen = std::filesystem::path(name);
            g_free(name);
            // Remembered as soon as the dialog is accepted, even if the user then declines to
            // replace a file.
            last_folder() = chosen->parent_path();
        }
    }
    gtk_widget_destroy(dialog);
    drain_gtk_events();
    return chosen;
}

bool confirm_replace(const std::filesystem::path& path) {
    GtkWidget* ask = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                            "A file named \"%s\" already exists. Do you want to replace it?",
                                            path.filename().string().c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(ask), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT,
                           nullptr);
    // Enter pressed without a further choice cancels, so a file is not replaced by accident.
    // Closing the message also counts as no.
    gtk_dialog_set_default_response(GTK_DIALOG(ask), GTK_RESPONSE_CANCEL);
    Parent parent;
    attach_to_editor(ask, parent);
    const bool replace = gtk_dialog_run(GTK_DIALOG(ask)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(ask);
    drain_gtk_events();
    return replace;
}

}  // namespace

std::filesystem::path with_default_extension(const std::filesystem::path& path, const FileFilter& filter) {
    // With "png" as the first extension, "page" becomes "page.png", while "page.v2" already counts
    // as having an extension and stays. A leading dot does not start an extension, so ".page"
    // becomes ".page.png".
    if (path.has_extension() || filter.extensions.empty() || path.filename().empty()) return path;
    std::filesystem::path out = path;
    out += "." + filter.extensions.front();
    return out;
}

DialogAnswer gtk_open_file_dialog(const FileFilter& filter) {
    if (auto ready = ensure_gtk(); !ready) return std::unexpected(ready.error());
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new("Open", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                    GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    add_filter(dialog, filter);
    start_in_last_folder(dialog);
    auto chosen = run_dialog(dialog);
    forget_toolkit_input();
    return chosen;
}

DialogAnswer gtk_save_file_dialog(const std::string& default_name, const FileFilter& filter) {
    if (auto ready = ensure_gtk(); !ready) return std::unexpected(ready.error());
    std::optional<std::filesystem::path> folder;
    std::string name = default_name;
    // Goes round again only when the user declines to replace a file. run_dialog destroys its
    // dialog, so every round builds a new one.
    for (;;) {
        GtkWidget* dialog =
            gtk_file_chooser_dialog_new("Save", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                        GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
        gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
        if (folder)
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder->string().c_str());
        else
            start_in_last_folder(dialog);
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
        add_filter(dialog, filter);
        auto chosen = run_dialog(dialog);
        if (!chosen) {
            forget_toolkit_input();
            return chosen;
        }
        const std::filesystem::path path = with_default_extension(*chosen, filter);
        std::error_code ec;
        // The dialog asked about the name as typed; a name that gained its extension is asked about here.
        if (path == *chosen || !std::filesystem::exists(path, ec) || confirm_replace(path)) {
            forget_toolkit_input();
            return path;
        }
        // The next round opens where the user was, with the name as typed: "page" comes back, not
        // "page.png".
        folder = path.parent_path();
        name = chosen->filename().string();
    }
}

}  // namespace vantrelo::platform
