// SVG drawing in worker processes: failures of every kind give nothing and
// leave a working worker; hostile documents neither crash nor stall the caller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "hostile_svgs.h"
#include "photo/svg_worker_client.h"
#include "photo_fixtures.h"
#include "svg_screening.h"
#include "vantrelo/photo.h"

using namespace vantrelo;
using Clock = std::chrono::steady_clock;
namespace fx = vantrelo::fixtures;
using fx::data_image;
using fx::png_bomb;
using fx::repeat;
using fx::svg;

namespace {

// Makes a view without copying, so the text must outlive the call that uses the bytes.
std::span<const std::uint8_t> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The rectangle fills the whole drawing, so any square box comes out red right into its first
// pixel.
const std::string kRedSquare =
    svg("width=\"10\" height=\"10\"", "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>");

// Also checks the size, so a drawing made for another box does not count. Only the first pixel is
// read; an empty result gives false.
bool is_red_square(const std::optional<RgbaImage>& img, std::uint32_t side) {
    return img && img->width == side && img->height == side && img->pixels[0] == 255 && img->pixels[1] == 0 &&
           img->pixels[3] == 255;
}

// No child of this process has ended without being reaped.
bool no_zombies() {
    // waitpid returns a process id only for a child that has ended and was not yet waited for. It
    // gives 0 while children are still running and -1 when there are none, and both are fine here.
    // A child found this way is reaped by the call itself.
    int status = 0;
    return waitpid(-1, &status, WNOHANG) <= 0;
}

// Settings for a worker program that misbehaves on requests starting with "fault:" and draws other
// documents normally. The short time limit keeps the hanging case quick.
detail::SvgWorkerSettings faulty_worker(
    std::chrono::milliseconds time_limit = std::chrono::milliseconds(500)) {
    detail::SvgWorkerSettings s;
    s.executable = VANTRELO_FAULTY_SVG_WORKER;
    s.time_limit = time_limit;
    s.max_workers = 2;
    return s;
}

}  // namespace

TEST(SvgWorker, EveryFailureDrawsNothingAndTheNextDrawingWorks) {
    struct Case {
        const char* request;
        bool restarts;  // the worker is replaced
    } cases[] = {
        {"fault:crash", true},      // aborts
        {"fault:exit", true},       // ends without a reply
        {"fault:hang", true},       // overruns the time limit and is killed
        {"fault:oversized", true},  // claims a drawing larger than its box
        {"fault:allocate", false},  // 4 GiB refused by the address-space limit; it replies
        {"not svg", false},         // an ordinary document that does not parse
    };
    detail::SvgWorkerPool pool(faulty_worker());
    // Gets a worker running before the first case. Otherwise the process started for that case
    // could be counted as a replacement.
    ASSERT_TRUE(is_red_square(pool.draw(as_bytes(kRedSquare), 16, 16), 16));
    for (const auto& c : cases) {
        const std::size_t before = pool.processes_started();
        const auto t0 = Clock::now();
        EXPECT_FALSE(pool.draw(as_bytes(c.request), 16, 16)) << c.request;
        // The hanging case should end after about 500 ms; the rest of the 3 seconds is slack for a
        // slow machine.
        EXPECT_LT(Clock::now() - t0, std::chrono::seconds(3)) << c.request;
        // Asks for 32 where the failed request asked for 16, so a late reply to the earlier
        // request would be noticed by its size.
        EXPECT_TRUE(is_red_square(pool.draw(as_bytes(kRedSquare), 32, 32), 32)) << c.request;
        // Counted after the good drawing, since a replacement may be started only when the next
        // request needs it. After a crash the count goes from 1 to 2, while a worker that replied
        // stays in use.
        EXPECT_EQ(pool.processes_started(), before + (c.restarts ? 1 : 0)) << c.request;
        EXPECT_TRUE(no_zombies()) << c.request;
    }
}

TEST(SvgWorker, RefusalKeepsTheWorker) {
    detail::SvgWorkerSettings s;
    s.executable = detail::find_svg_worker();
    detail::SvgWorkerPool pool(s);
    const std::string refused =
        svg("width=\"10\" height=\"10\"",
            "<filter id=\"f\"><feTurbulence baseFrequency=\"0.1\" numOctaves=\"1000000000\"/></filter>"
            "<rect width=\"10\" height=\"10\" filter=\"url(#f)\"/>");
    EXPECT_FALSE(pool.draw(as_bytes(refused), 16, 16));
    EXPECT_TRUE(is_red_square(pool.draw(as_bytes(kRedSquare), 16, 16), 16));
    // Both requests together used one process, so the refusal did not cost the worker.
    EXPECT_EQ(pool.processes_started(), 1u);
}

TEST(SvgWorker, MissingOrForeignWorkerDrawsNothing) {
    // The first path cannot be started at all; the second starts and ends at once without
    // answering.
    for (const char* exe : {"/nonexistent/vantrelo-svg-worker", "/bin/true"}) {
        detail::SvgWorkerSettings s;
        s.executable = exe;
        detail::SvgWorkerPool pool(s);
        // Large enough that the write meets the closed socket: no SIGPIPE may end the test.
        const std::string big = kRedSquare + std::string(8 << 20, ' ');
        EXPECT_FALSE(pool.draw(as_bytes(big), 16, 16)) << exe;
        // A second request shows that the pool still returns after its worker failed to serve the
        // first.
        EXPECT_FALSE(pool.draw(as_bytes(kRedSquare), 16, 16)) << exe;
        EXPECT_TRUE(no_zombies()) << exe;
    }
}

TEST(SvgWorker, SocketsStayOutOfOtherChildren) {
    // Drawing first makes the shared pool open its socket. Without one the loop would find nothing
    // to check, which the count at the end guards against.
    ASSERT_TRUE(is_red_square(render_svg_to_rgba(as_bytes(kRedSquare), 16, 16), 16));
    int sockets = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(entry.path(), ec).string();
        // Links of sockets read "socket:" and a number. An entry can vanish between listing and
        // reading, and such entries are skipped.
        if (ec || !target.starts_with("socket:")) continue;
        ++sockets;
        const int fd = std::stoi(entry.path().filename().string());
        // Without close-on-exec, another program started by this process would inherit the socket
        // and hold it open, and the worker would not see the end of input when the caller closes
        // its side.
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
    }
    EXPECT_GE(sockets, 1);
}

TEST(SvgWorker, ThreadsDrawAtOnce) {
    std::vector<std::thread> threads;
    // Each thread writes its own slot, so no lock is needed, and the slots are read only after the
    // joins. The elements must be int: vector<bool> packs several into one byte, and threads would
    // then race.
    std::vector<int> good(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i)
                good[t] += is_red_square(render_svg_to_rgba(as_bytes(kRedSquare), 16, 16), 16);
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(good[t], 10) << t;
}

TEST(SvgWorker, FoundWhereTheVariableNamesIt) {
    const char* old = std::getenv("VANTRELO_SVG_WORKER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("VANTRELO_SVG_WORKER", "/somewhere/else/worker", 1);
    // The path does not exist and is still returned, so the variable is taken as it stands. The
    // check is non-fatal so that the restoring code below runs even when it fails.
    EXPECT_EQ(detail::find_svg_worker(), std::filesystem::path("/somewhere/else/worker"));
    // An unset variable must be unset again; setting it to an empty string would be a different
    // state for later tests.
    if (old) {
        setenv("VANTRELO_SVG_WORKER", saved.c_str(), 1);
    } else {
        unsetenv("VANTRELO_SVG_WORKER");
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(detail::find_svg_worker()));
}

// Each at the box of a 300 DPI page: nothing crashes the caller, nothing keeps
// it past the time limit, and the worker draws again afterwards.
TEST(SvgWorker, HostileDocumentsAreBounded) {
    for (const fx::HostileSvg& h : fx::hostile_svg_documents()) {
        EXPECT_EQ(!svg_worker::screen_svg(as_bytes(h.text)).has_value(), h.refused_by_screening) << h.name;
        const auto t0 = Clock::now();
        const auto img = render_svg_to_rgba(as_bytes(h.text), 4000, 4000);
        EXPECT_LT(Clock::now() - t0, std::chrono::seconds(10)) << h.name;
        // A document that passes screening may give a drawing or nothing; for those, the time
        // bound and the next good drawing are what count.
        if (h.refused_by_screening) {
            EXPECT_FALSE(img) << h.name;
        }
        EXPECT_TRUE(is_red_square(render_svg_to_rgba(as_bytes(kRedSquare), 16, 16), 16)) << h.name;
    }
    EXPECT_TRUE(no_zombies());
}

TEST(SvgScreening, OrdinaryDrawingsPass) {
    std::vector<std::uint8_t> small_png = png_bomb(64, 64);
    // Harmless documents that come near a rule: namespace entities, a large font size, "data:" and
    // "font-size:" in plain text rather than in attributes, and many elements. The icon sheet has
    // 400 uses of 50 paths, so 20000 paths when expanded.
    const std::string docs[] = {
        kRedSquare,
        // Drawing programs declare their namespaces as entities.
        "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">"
        "<!ENTITY ns_xlink \"http://www.w3.org/1999/xlink\">]><svg xmlns=\"&ns_svg;\" "
        "xmlns:xlink=\"&ns_xlink;\" "
        "width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>",
        svg("width=\"100\" height=\"100\"",
            "<filter id=\"f\"><feConvolveMatrix order=\"3 3\" kernelMatrix=\"0 1 0 1 -4 1 0 1 0\"/>"
            "<feTurbulence baseFrequency=\"0.05\" numOctaves=\"4\"/></filter>"
            "<text font-size=\"24\" style=\"font-size: 2em\">Hi</text><text font-size=\"5000\">Big</text>"),
        data_image(small_png),
        svg("width=\"10\" height=\"10\"", "<text>data: 5, font-size: huge</text>"),
        svg("width=\"10\" height=\"10\"", repeat("<rect width=\"1\" height=\"1\"/>", 5000)),
        // An icon sheet: each symbol used a few times.
        svg("width=\"10\" height=\"10\"", "<defs><g id=\"i\">" + repeat("<path d=\"M0 0h1\"/>", 50) +
                                              "</g></defs>" +
                                              repeat("<use href=\"#i\"/><use xlink:href=\"#i\"/>", 200)),
    };
    for (const auto& d : docs) EXPECT_TRUE(svg_worker::screen_svg(as_bytes(d))) << d.substr(0, 200);
}

TEST(SvgScreening, RefusesWhatLibrsvgCannotBeTrustedWith) {
    const std::string size = "width=\"10\" height=\"10\"";
    // Each entry breaks one rule: a parameter entity, entities that refer to each other in a
    // circle, a kernel order of 17, 17 octaves behind a namespace prefix, a font size of 2000
    // inches (192000 pixels at 96 to the inch), an image type outside the accepted ones, and a GIF
    // header claiming 65535 x 65535.
    const std::string docs[] = {
        "<!DOCTYPE svg [<!ENTITY % p \"x\">]>" + kRedSquare,
        "<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>" + svg(size, "<text>&a;</text>"),
        svg(size, "<filter id=\"f\"><feConvolveMatrix order=\"3 17\"/></filter>"),
        svg(size, "<svg:feTurbulence numOctaves=\"17\"/>"),
        svg(size, "<text font-size=\"2000in\">x</text>"),
        svg(size, "<image href=\"data:image/tiff;base64,SUkqAAgAAAA=\"/>"),
        svg(size, "<image href='data:image/gif;base64," +
                      fx::base64({'G', 'I', 'F', '8', '9', 'a', 0xff, 0xff, 0xff, 0xff, 0, 0}) + "'/>"),
    };
    for (const auto& d : docs) EXPECT_FALSE(svg_worker::screen_svg(as_bytes(d))) << d.substr(0, 200);
}

// Every cut of a document that uses each construct the screening reads.
TEST(SvgScreening, TruncatedDocumentsAreReadSafely) {
    const std::string doc =
        "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY w \"20\"><!ENTITY x SYSTEM \"x.xml\">]><!-- c -->" +
        svg("width=\"&w;\" height=\"20\"",
            "<defs><g id=\"a\"><rect width=\"1\" height=\"1\"/></g></defs><use xlink:href=\"#a\"/>"
            "<![CDATA[ x ]]><filter id=\"f\"><feConvolveMatrix order=\"3\"/><feTurbulence numOctaves=\"2\"/>"
            "</filter><text style=\"font-size: 12px\" font-size='10'>t</text>"
            "<image href=\"data:image/png;base64," +
                fx::base64(png_bomb(2, 2)) + "\"/><image href='data:image/svg+xml,%3Csvg%3E'/>");
    // Runs from the empty document to the whole one, both included. The verdict on a cut is
    // ignored, since either answer is acceptable; what matters is that reading stays inside the
    // buffer.
    for (std::size_t n = 0; n <= doc.size(); ++n) {
        // A buffer of its own, so that a read past the cut is caught by the sanitizer.
        const std::vector<std::uint8_t> cut(doc.begin(), doc.begin() + std::ptrdiff_t(n));
        (void)svg_worker::screen_svg(cut);
    }
    // The whole document has to pass. If it were refused early, the cuts might never reach the
    // constructs near its end.
    EXPECT_TRUE(svg_worker::screen_svg(as_bytes(doc)));
}
