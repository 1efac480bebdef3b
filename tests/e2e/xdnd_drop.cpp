// Drops one file on a window as a file manager does, over the XDND protocol:
// enter, position, drop, then hands over the file as text/uri-list when the
// target asks for the selection, and waits for the target to finish.
//
//   xdnd_drop <window id> <x> <y> <file>
//
// x and y are in the window's coordinates; the pointer is moved there first,
// since the target may ask the pointer where the drop landed. Exits 0 when
// the target took the file, 1 on refusal or timeout, 2 on bad arguments.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr long kXdndVersion = 5;

struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, action_copy, uri_list;
    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False)),
          enter(XInternAtom(d, "XdndEnter", False)),
          position(XInternAtom(d, "XdndPosition", False)),
          status(XInternAtom(d, "XdndStatus", False)),
          drop(XInternAtom(d, "XdndDrop", False)),
          finished(XInternAtom(d, "XdndFinished", False)),
          selection(XInternAtom(d, "XdndSelection", False)),
          action_copy(XInternAtom(d, "XdndActionCopy", False)),
          uri_list(XInternAtom(d, "text/uri-list", False)) {}
};

// The XDND version the window speaks, or 0 when it takes no drops.
long xdnd_version(Display* d, Window w, const Atoms& atoms) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &items, &after, &data) !=
            Success ||
        !data || items == 0) {
        if (data) XFree(data);
        return 0;
    }
    const long version = long(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
    return version;
}

void send(Display* d, Window target, Atom message, const long (&l)[5]) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = message;
    e.xclient.format = 32;
    for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = l[i];
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

// "file://" and the path with every byte outside the unreserved set escaped.
std::string file_uri(const std::filesystem::path& path) {
    std::string uri = "file://";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri.push_back(char(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "\r\n";
}

// Answers a request for the selection with the file's URI.
void answer(Display* d, const XSelectionRequestEvent& request, const Atoms& atoms, const std::string& uri) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == atoms.uri_list && request.property != None) {
        XChangeProperty(d, request.requestor, request.property, atoms.uri_list, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri.data()), int(uri.size()));
        reply.xselection.property = request.property;
    }
    XSendEvent(d, request.requestor, False, NoEventMask, &reply);
    XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: xdnd_drop <window id> <x> <y> <file>\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xdnd_drop: no display\n");
        return 1;
    }
    const Window target = Window(std::strtoul(argv[1], nullptr, 0));
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const std::string uri = file_uri(argv[4]);
    const Atoms atoms(d);

    const long version = std::min(xdnd_version(d, target, atoms), kXdndVersion);
    if (version < 2) {
        std::fprintf(stderr, "xdnd_drop: window %s takes no drops\n", argv[1]);
        return 1;
    }
    // An unmapped window of ours: the source of the drag and owner of the selection.
    const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, atoms.selection, source, CurrentTime);
    int root_x = 0, root_y = 0;
    Window child = 0;
    XTranslateCoordinates(d, target, DefaultRootWindow(d), x, y, &root_x, &root_y, &child);
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, root_x, root_y);

    send(d, target, atoms.enter, {long(source), version << 24, long(atoms.uri_list), 0, 0});
    send(d, target, atoms.position,
         {long(source), 0, (long(root_x) << 16) | (root_y & 0xFFFF), CurrentTime, long(atoms.action_copy)});

    enum class Stage { Positioned, Dropped } stage = Stage::Positioned;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!XPending(d)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionRequest) {
            answer(d, e.xselectionrequest, atoms, uri);
        } else if (e.type == ClientMessage && e.xclient.message_type == atoms.status &&
                   stage == Stage::Positioned) {
            if (!(e.xclient.data.l[1] & 1)) {
                std::fprintf(stderr, "xdnd_drop: the window refused the file\n");
                send(d, target, XInternAtom(d, "XdndLeave", False), {long(source), 0, 0, 0, 0});
                return 1;
            }
            send(d, target, atoms.drop, {long(source), 0, CurrentTime, 0, 0});
            stage = Stage::Dropped;
        } else if (e.type == ClientMessage && e.xclient.message_type == atoms.finished) {
            XCloseDisplay(d);
            return 0;
        }
    }
    std::fprintf(stderr, "xdnd_drop: no answer from window %s\n", argv[1]);
    return 1;
}
