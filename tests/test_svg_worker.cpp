// SVG drawing in worker processes: failures of every kind give nothing and
// leave a working worker; hostile documents neither crash nor stall the caller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "photo/svg_worker_client.h"
#include "photo_fixtures.h"
#include "svg_screening.h"
#include "vantrelo/photo.h"

using namespace vantrelo;
using Clock = std::chrono::steady_clock;
namespace fx = vantrelo::fixtures;

namespace {

std::span<const std::uint8_t> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string svg(const std::string& attrs, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + attrs +
           ">" + body + "</svg>";
}

const std::string kRedSquare =
    svg("width=\"10\" height=\"10\"", "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>");

bool is_red_square(const std::optional<RgbaImage>& img, std::uint32_t side) {
    return img && img->width == side && img->height == side && img->pixels[0] == 255 && img->pixels[1] == 0 &&
           img->pixels[3] == 255;
}

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

void png_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put_be32(out, std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_be32(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// A PNG declaring a grey picture of the given size with a few kilobytes of
// highly compressed zero rows: a decoder that trusts the header allocates it all.
std::vector<std::uint8_t> png_bomb(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    put_be32(ihdr, w);
    put_be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    png_chunk(out, "IHDR", ihdr);
    std::vector<std::uint8_t> zeros(std::size_t(w + 1) * 64, 0);
    uLongf size = compressBound(uLong(zeros.size()));
    std::vector<std::uint8_t> idat(size);
    compress2(idat.data(), &size, zeros.data(), uLong(zeros.size()), 9);
    idat.resize(size);
    png_chunk(out, "IDAT", idat);
    png_chunk(out, "IEND", {});
    return out;
}

std::string data_image(const std::vector<std::uint8_t>& png) {
    return svg(
        "width=\"100\" height=\"100\"",
        "<image width=\"100\" height=\"100\" xlink:href=\"data:image/png;base64," + fx::base64(png) + "\"/>");
}

// No child of this process has ended without being reaped.
bool no_zombies() {
    int status = 0;
    return waitpid(-1, &status, WNOHANG) <= 0;
}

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
    ASSERT_TRUE(is_red_square(pool.draw(as_bytes(kRedSquare), 16, 16), 16));
    for (const auto& c : cases) {
        const std::size_t before = pool.processes_started();
        const auto t0 = Clock::now();
        EXPECT_FALSE(pool.draw(as_bytes(c.request), 16, 16)) << c.request;
        EXPECT_LT(Clock::now() - t0, std::chrono::seconds(3)) << c.request;
        EXPECT_TRUE(is_red_square(pool.draw(as_bytes(kRedSquare), 32, 32), 32)) << c.request;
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
    EXPECT_EQ(pool.processes_started(), 1u);
}

TEST(SvgWorker, MissingOrForeignWorkerDrawsNothing) {
    for (const char* exe : {"/nonexistent/vantrelo-svg-worker", "/bin/true"}) {
        detail::SvgWorkerSettings s;
        s.executable = exe;
        detail::SvgWorkerPool pool(s);
        // Large enough that the write meets the closed socket: no SIGPIPE may end the test.
        const std::string big = kRedSquare + std::string(8 << 20, ' ');
        EXPECT_FALSE(pool.draw(as_bytes(big), 16, 16)) << exe;
        EXPECT_FALSE(pool.draw(as_bytes(kRedSquare), 16, 16)) << exe;
        EXPECT_TRUE(no_zombies()) << exe;
    }
}

TEST(SvgWorker, SocketsStayOutOfOtherChildren) {
    ASSERT_TRUE(is_red_square(render_svg_to_rgba(as_bytes(kRedSquare), 16, 16), 16));
    int sockets = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(entry.path(), ec).string();
        if (ec || !target.starts_with("socket:")) continue;
        ++sockets;
        const int fd = std::stoi(entry.path().filename().string());
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
    }
    EXPECT_GE(sockets, 1);
}

TEST(SvgWorker, ThreadsDrawAtOnce) {
    std::vector<std::thread> threads;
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
    const std::string saved = old ? old : "";
    setenv("VANTRELO_SVG_WORKER", "/somewhere/else/worker", 1);
    EXPECT_EQ(detail::find_svg_worker(), std::filesystem::path("/somewhere/else/worker"));
    if (old) {
        setenv("VANTRELO_SVG_WORKER", saved.c_str(), 1);
    } else {
        unsetenv("VANTRELO_SVG_WORKER");
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(detail::find_svg_worker()));
}

namespace {

struct Hostile {
    const char* name;
    std::string text;
    bool refused_by_screening;
};

std::vector<Hostile> hostile_documents() {
    const std::string size = "width=\"1000\" height=\"1000\"";
    const std::string sheet = "<rect width=\"1000\" height=\"1000\" fill=\"#00f\" filter=\"url(#f)\"/>";
    std::vector<Hostile> out;
    out.push_back(
        {"convolution of a large order",
         svg(size, "<filter id=\"f\"><feConvolveMatrix order=\"3000\" kernelMatrix=\"1\"/></filter>" + sheet),
         true});
    out.push_back(
        {"convolution order through an entity",
         "<!DOCTYPE svg [<!ENTITY o \"3000\">]>" +
             svg(size,
                 "<filter id=\"f\"><feConvolveMatrix order=\"&o;\" kernelMatrix=\"1\"/></filter>" + sheet),
         true});
    out.push_back(
        {"enormous font size", svg(size, "<text y=\"500\" font-size=\"100000000\">Boom</text>"), true});
    out.push_back({"enormous font size in a style",
                   svg(size, "<text y=\"500\" style=\"font-size: 5000000px\">Boom</text>"), true});
    out.push_back(
        {"enormous text through a transform",
         svg(size, "<g transform=\"scale(1000000)\"><text y=\"1\" font-size=\"50\">Boom</text></g>"), false});
    out.push_back({"entity referenced a hundred thousand times",
                   "<!DOCTYPE svg [<!ENTITY e \"" + std::string(40000, 'x') + "\">]>" +
                       svg(size, "<text y=\"10\">" + repeat("&e;", 100000) + "</text>"),
                   true});
    out.push_back({"nested entities",
                   "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"" + repeat("&a;", 10) +
                       "\"><!ENTITY c \"" + repeat("&b;", 10) + "\"><!ENTITY d \"" + repeat("&c;", 10) +
                       "\"><!ENTITY e \"" + repeat("&d;", 10) + "\"><!ENTITY f \"" + repeat("&e;", 10) +
                       "\"><!ENTITY g \"" + repeat("&f;", 10) + "\">]>" + svg(size, "<text>&g;</text>"),
                   true});
    out.push_back({"turbulence with a huge octave count",
                   svg(size,
                       "<filter id=\"f\"><feTurbulence baseFrequency=\"0.05\" numOctaves=\"2000000000\"/>"
                       "</filter>" +
                           sheet),
                   true});
    out.push_back({"a million shapes", svg(size, repeat("<rect width=\"1\" height=\"1\"/>", 1000000)), true});
    out.push_back({"shapes multiplied by use",
                   svg(size, "<defs><g id=\"a\">" + repeat("<circle r=\"400\" cx=\"500\" cy=\"500\"/>", 100) +
                                 "</g><g id=\"b\">" + repeat("<use xlink:href=\"#a\"/>", 100) +
                                 "</g><g id=\"c\">" + repeat("<use xlink:href=\"#b\"/>", 100) +
                                 "</g></defs>" + repeat("<use xlink:href=\"#c\"/>", 100)),
                   true});
    out.push_back({"uses pointing forward",
                   svg(size, repeat("<use href=\"#c\"/>", 100) + "<defs><g id=\"c\">" +
                                 repeat("<use href=\"#b\"/>", 100) + "</g><g id=\"b\">" +
                                 repeat("<use href=\"#a\"/>", 100) + "</g><g id=\"a\">" +
                                 repeat("<rect width=\"900\" height=\"900\"/>", 100) + "</g></defs>"),
                   true});
    out.push_back({"embedded image declaring ten gigapixels", data_image(png_bomb(100000, 100000)), true});
    out.push_back({"embedded image declaring 225 megapixels", data_image(png_bomb(15000, 15000)), true});
    out.push_back({"embedded SVG holding a bomb",
                   svg(
                       size, "<image width=\"100\" height=\"100\" xlink:href=\"data:image/svg+xml;base64," +
                                 [] {
                                     const std::string inner = svg(
                                         "width=\"10\" height=\"10\"",
                                         "<filter id=\"f\"><feTurbulence numOctaves=\"99999999\"/></filter>");
                                     return fx::base64(std::vector<std::uint8_t>(inner.begin(), inner.end()));
                                 }() +
                                 "\"/>"),
                   true});
    return out;
}

}  // namespace

// Each at the box of a 300 DPI page: nothing crashes the caller, nothing keeps
// it past the time limit, and the worker draws again afterwards.
TEST(SvgWorker, HostileDocumentsAreBounded) {
    for (const Hostile& h : hostile_documents()) {
        EXPECT_EQ(!svg_worker::screen_svg(as_bytes(h.text)).has_value(), h.refused_by_screening) << h.name;
        const auto t0 = Clock::now();
        const auto img = render_svg_to_rgba(as_bytes(h.text), 4000, 4000);
        EXPECT_LT(Clock::now() - t0, std::chrono::seconds(10)) << h.name;
        if (h.refused_by_screening) {
            EXPECT_FALSE(img) << h.name;
        }
        EXPECT_TRUE(is_red_square(render_svg_to_rgba(as_bytes(kRedSquare), 16, 16), 16)) << h.name;
    }
    EXPECT_TRUE(no_zombies());
}

TEST(SvgScreening, OrdinaryDrawingsPass) {
    std::vector<std::uint8_t> small_png = png_bomb(64, 64);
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
            "<text font-size=\"24\" style=\"font-size: 2em\">Hi</text>"),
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
    const std::string docs[] = {
        "<!DOCTYPE svg [<!ENTITY % p \"x\">]>" + kRedSquare,
        "<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>" + svg(size, "<text>&a;</text>"),
        svg(size, "<filter id=\"f\"><feConvolveMatrix order=\"3 17\"/></filter>"),
        svg(size, "<svg:feTurbulence numOctaves=\"17\"/>"),
        svg(size, "<text font-size=\"200in\">x</text>"),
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
    for (std::size_t n = 0; n <= doc.size(); ++n) {
        // A buffer of its own, so that a read past the cut is caught by the sanitizer.
        const std::vector<std::uint8_t> cut(doc.begin(), doc.begin() + std::ptrdiff_t(n));
        (void)svg_worker::screen_svg(cut);
    }
    EXPECT_TRUE(svg_worker::screen_svg(as_bytes(doc)));
}
