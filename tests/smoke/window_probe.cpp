// Finds the editor's window on an X display, reports what the window manager
// would see of it, photographs it and asks it to close as a window manager does.
//
//   window_probe <WM_CLASS class> <screenshot.png> <seconds to wait>
//   window_probe --pixel <file.png> <x> <y>     prints the pixel as RRGGBB
//   window_probe --count <file.png> <x0> <y0> <x1> <y1> <RRGGBB> <tolerance>
//       prints "matching/total" for the pixels of [x0, x1) x [y0, y1) whose
//       channels all lie within the tolerance of the colour
//
// Prints one "key=value" line per fact: title (_NET_WM_NAME), class, size,
// min_size, icon (the first image of _NET_WM_ICON), screenshot, centre; then
// sends WM_DELETE_WINDOW. Exits 1 when no such window appears in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

bool has_class(Display* display, Window window, const char* wanted) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    const bool match = hint.res_class && std::strcmp(hint.res_class, wanted) == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

Window find_window(Display* display, Window under, const char* wanted) {
    if (has_class(display, under, wanted)) return under;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = find_window(display, children[i], wanted);
    if (children) XFree(children);
    return found;
}

// The raw bytes of a window property of any format, or empty.
std::vector<unsigned char> property(Display* display, Window window, const char* name, Atom type, int* format,
                                    unsigned long* items) {
    const Atom atom = XInternAtom(display, name, False);
    Atom actual = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    *items = 0;
    if (XGetWindowProperty(display, window, atom, 0, 1 << 24, False, type, &actual, format, items, &after,
                           &data) != Success ||
        !data) {
        return {};
    }
    const std::size_t unit = *format == 32 ? sizeof(long) : std::size_t(*format / 8);
    std::vector<unsigned char> bytes(data, data + *items * unit);
    XFree(data);
    return bytes;
}

int channel_shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

// A PNG file as 8-bit RGBA rows; false (with a message) when it cannot be read.
bool read_rgba(const char* path, png_image& png, std::vector<unsigned char>& rgba) {
    png = png_image{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) {
        std::fprintf(stderr, "window_probe: cannot read %s\n", path);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "window_probe: cannot decode %s\n", path);
        return false;
    }
    return true;
}

// Prints one pixel of a PNG file as RRGGBB.
int print_pixel(const char* path, int x, int y) {
    png_image png;
    std::vector<unsigned char> rgba;
    if (!read_rgba(path, png, rgba)) return 1;
    if (x < 0 || y < 0 || unsigned(x) >= png.width || unsigned(y) >= png.height) {
        std::fprintf(stderr, "window_probe: no pixel %d,%d in %s\n", x, y, path);
        return 1;
    }
    const unsigned char* p = &rgba[(std::size_t(y) * png.width + unsigned(x)) * 4];
    std::printf("%02X%02X%02X\n", p[0], p[1], p[2]);
    return 0;
}

// Counts the pixels of a box (clipped to the image) near one colour.
int count_pixels(const char* path, int x0, int y0, int x1, int y1, const char* hex, int tolerance) {
    png_image png;
    std::vector<unsigned char> rgba;
    if (!read_rgba(path, png, rgba)) return 1;
    const unsigned long colour = std::strtoul(hex, nullptr, 16);
    const int want[3] = {int(colour >> 16) & 255, int(colour >> 8) & 255, int(colour) & 255};
    long matching = 0, total = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, int(png.height)); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, int(png.width)); ++x) {
            const unsigned char* p = &rgba[(std::size_t(y) * png.width + unsigned(x)) * 4];
            bool near = true;
            for (int c = 0; c < 3; ++c) near = near && std::abs(int(p[c]) - want[c]) <= tolerance;
            matching += near;
            ++total;
        }
    }
    std::printf("%ld/%ld\n", matching, total);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--pixel") == 0) {
        return print_pixel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (argc == 9 && std::strcmp(argv[1], "--count") == 0) {
        return count_pixels(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                            std::atoi(argv[6]), argv[7], std::atoi(argv[8]));
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_probe <class> <screenshot.png> <seconds>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_probe: cannot open the display\n");
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    Window window = 0;
    std::string title;
    // The window exists before its first frame; wait until it is mapped and titled.
    for (;;) {
        window = find_window(display, DefaultRootWindow(display), argv[1]);
        if (window) {
            XWindowAttributes attributes{};
            int format = 0;
            unsigned long items = 0;
            const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
            const auto name = property(display, window, "_NET_WM_NAME", utf8, &format, &items);
            if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
                !name.empty()) {
                title.assign(name.begin(), name.end());
                break;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "window_probe: no mapped window of class %s\n", argv[1]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Give the first frame time to reach the window.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    std::printf("title=%s\n", title.c_str());
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
        std::printf("class=%s,%s\n", hint.res_name ? hint.res_name : "",
                    hint.res_class ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    std::printf("size=%dx%d\n", attributes.width, attributes.height);
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) && (hints.flags & PMinSize)) {
        std::printf("min_size=%dx%d\n", hints.min_width, hints.min_height);
    }
    int format = 0;
    unsigned long items = 0;
    const auto icon = property(display, window, "_NET_WM_ICON", XA_CARDINAL, &format, &items);
    if (format == 32 && items >= 2) {
        const long* values = reinterpret_cast<const long*>(icon.data());
        std::printf("icon=%ldx%ld\n", values[0], values[1]);
    }

    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (image) {
        const int w = image->width, h = image->height;
        std::vector<unsigned char> rgba(std::size_t(w) * h * 4);
        const int rs = channel_shift(image->red_mask), gs = channel_shift(image->green_mask),
                  bs = channel_shift(image->blue_mask);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                unsigned char* out = &rgba[(std::size_t(y) * w + x) * 4];
                out[0] = (unsigned char)((p & image->red_mask) >> rs);
                out[1] = (unsigned char)((p & image->green_mask) >> gs);
                out[2] = (unsigned char)((p & image->blue_mask) >> bs);
                out[3] = 255;
            }
        }
        XDestroyImage(image);
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = unsigned(w);
        png.height = unsigned(h);
        png.format = PNG_FORMAT_RGBA;
        if (png_image_write_to_file(&png, argv[2], 0, rgba.data(), 0, nullptr)) {
            std::printf("screenshot=%dx%d\n", w, h);
            const unsigned char* c = &rgba[(std::size_t(h / 2) * w + w / 2) * 4];
            std::printf("centre=%02X%02X%02X\n", c[0], c[1], c[2]);
        }
    }
    std::fflush(stdout);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
