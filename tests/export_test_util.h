#pragma once
// Helpers shared by the export tests: fresh folders, stub renderers, a small
// PDF reader and PNG reading.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "export/export_pages.h"
#include "export/page_image.h"
#include "export/parallel_deflate.h"
#include "export/pdf_writer.h"
#include "render_test_util.h"
#include "test_folder.h"
#include "thread_pool.h"
#include "vantrelo/core.h"

namespace vantrelo::export_test {

namespace fs = std::filesystem;
using export_detail::export_with_renderer;

// A fresh, empty folder for one test under build/test-output/export/.
inline fs::path fresh_dir() {
    return test_support::fresh_test_folder("export");
}

// A file that cannot be opened gives the same empty string as an empty file, so check existence
// separately where the difference matters.
inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The set makes comparisons independent of the order in which the directory is listed. Subfolders
// are named too, but not entered.
inline std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

inline ComicPage plain_page(double w, double h, std::string bg) {
    ComicPage page;
    page.width = w;
    page.height = h;
    page.backgroundHex = std::move(bg);
    return page;
}

// A small but busy document: a texture, a gradient, a panel, a balloon with text.
inline ComicProject small_project() {
    ComicProject project;
    ComicPage a = plain_page(60, 80, "#F4E9D0");
    a.texture = PageTexture::Halftone;
    ComicElement panel = new_element(ElementKind::Panel, 30, 30);
    panel.frame = {{8, 8}, {44, 30}};
    a.elements.push_back(panel);
    ComicElement balloon = new_element(ElementKind::Balloon, 30, 60);
    balloon.frame = {{10, 48}, {40, 24}};
    balloon.text = "Hi!";
    a.elements.push_back(balloon);
    // The half-point width makes a size that is not a whole number of pixels; StubRenderer
    // truncates it to 50. The three page widths differ, so fail_width can pick out a single page.
    ComicPage b = plain_page(50.5, 40, "#203040");
    b.backgroundGradientEndHex = "#E0A020";
    ComicPage c = plain_page(30, 30, "#FFFFFF");
    c.texture = PageTexture::Newsprint;
    project.pages = {a, b, c};
    return project;
}

// A stand-in renderer: every page is one premultiplied pixel value over a
// raster of the page's size in points; the page `fail_width` wide fails.
struct StubRenderer {
    Pixmap::Premultiplied fill{10, 20, 30, 255};
    std::optional<double> fail_width;
    std::mutex mutex;
    std::vector<std::uint32_t> dpis;
    std::vector<double> widths;  // of the pages rendered, in the order they were started
    bool tiny = false;           // 1 x 1 rasters whatever the page size
    std::function<void(const ComicPage&)> on_start;
    std::vector<std::thread::id> factory_threads;

    // Both lambdas capture this, so the stub must outlive every renderer made from the factory.
    // The outer one runs once per renderer and notes the calling thread; the inner one runs once
    // per page.
    export_detail::PageRendererFactory factory() {
        return [this] {
            {
                std::lock_guard lock(mutex);
                factory_threads.push_back(std::this_thread::get_id());
            }
            return export_detail::PageRenderFn(
                [this](const ComicPage& page, std::uint32_t dpi) -> std::expected<Pixmap, std::string> {
                    {
                        // The lock covers just the two records, which keeps dpis and widths in
                        // step with each other. It is released before on_start, so a callback may
                        // block or wait for another page without stopping the other threads.
                        std::lock_guard lock(mutex);
                        dpis.push_back(dpi);
                        widths.push_back(page.width);
                    }
                    if (on_start) on_start(page);
                    // The comparison is exact, and it comes after the recording, so a failing page
                    // still appears in widths.
                    if (fail_width && *fail_width == page.width)
                        return std::unexpected(std::string("Pixmap alloc failed"));
                    auto p = tiny ? Pixmap::create(1, 1)
                                  : Pixmap::create(std::uint32_t(page.width), std::uint32_t(page.height));
                    if (!p) return p;
                    std::uint8_t* data = p->data();
                    // Packs one pixel as a native 32-bit word with alpha on top: r=10, g=20, b=30,
                    // a=255 gives 0xFF0A141E. Rows are stepped by the stride in bytes, which may
                    // exceed width * 4.
                    const std::uint32_t v = std::uint32_t(fill.a) << 24 | std::uint32_t(fill.r) << 16 |
                                            std::uint32_t(fill.g) << 8 | fill.b;
                    for (std::uint32_t y = 0; y < p->height(); ++y)
                        for (std::uint32_t x = 0; x < p->width(); ++x)
                            std::memcpy(data + y * p->stride() + x * 4, &v, 4);
                    p->mark_dirty();
                    return p;
                });
        };
    }
};

// ---------------------------------------------------------------------------
// A reader of the PDF files written here, strict about the parts that are fixed.

struct PdfObject {
    std::string dict;    // the text between "N 0 obj\n" and "stream" or "endobj"
    std::string stream;  // the stream's bytes, when it has one
};

class PdfFile {
  public:
    explicit PdfFile(std::string bytes) : bytes_(std::move(bytes)) { parse(); }

    const std::string& bytes() const { return bytes_; }
    const std::map<int, std::size_t>& offsets() const { return offsets_; }
    const std::string& trailer() const { return trailer_; }

    // Object numbers in the order in which they stand in the file.
    std::vector<int> order() const {
        // Sorting by offset turns the number-ordered map into file order: offsets {1: 300, 2: 15}
        // give 2, 1.
        std::vector<std::pair<std::size_t, int>> by_offset;
        for (auto [n, off] : offsets_) by_offset.push_back({off, n});
        std::sort(by_offset.begin(), by_offset.end());
        std::vector<int> out;
        for (auto [off, n] : by_offset) out.push_back(n);
        return out;
    }

    PdfObject object(int number) const {
        PdfObject obj;
        const auto it = offsets_.find(number);
        if (it == offsets_.end()) {
            ADD_FAILURE() << "no object " << number;
            return obj;
        }
        // The cross-reference offset must land exactly on the object's own header, so an offset
        // wrong by one byte fails here.
        const std::string head = std::to_string(number) + " 0 obj\n";
        std::size_t at = it->second;
        EXPECT_EQ(bytes_.compare(at, head.size(), head), 0) << "object " << number << " offset";
        at += head.size();
        const std::size_t end = bytes_.find("endobj", at);
        const std::size_t stream = bytes_.find("stream\n", at);
        // The search for "stream" runs on through the whole file, so a hit counts only when it
        // lies before this object's "endobj"; otherwise it belongs to a later object.
        if (stream != std::string::npos && stream < end) {
            obj.dict = bytes_.substr(at, stream - at);
            const std::size_t length_at = obj.dict.find("/Length ");
            EXPECT_NE(length_at, std::string::npos);
            // The stream is cut by its declared length and not by searching for its end, since
            // compressed bytes may contain any keyword. The space in the search text keeps a key
            // such as /Length1 from matching, and stoul stops at the first character that is not a
            // digit.
            const std::size_t length = std::stoul(obj.dict.substr(length_at + 8));
            obj.stream = bytes_.substr(stream + 7, length);
            EXPECT_EQ(bytes_.compare(stream + 7 + length, 11, "\nendstream\n"), 0) << "object " << number;
        } else {
            obj.dict = bytes_.substr(at, end - at);
        }
        return obj;
    }

  private:
    // ASSERT macros return from the enclosing function and so cannot stand in a constructor, which
    // is why this is a separate void method. After a failed ASSERT the object still exists, with
    // whatever offsets were read up to then.
    void parse() {
        ASSERT_EQ(bytes_.rfind("%PDF-1.7\n", 0), 0u);
        ASSERT_TRUE(bytes_.ends_with("%%EOF\n"));
        // The last startxref is the one that counts; the number after it is the byte offset of the
        // table.
        const std::size_t sx = bytes_.rfind("startxref\n");
        ASSERT_NE(sx, std::string::npos);
        const std::size_t xref = std::stoul(bytes_.substr(sx + 10));
        ASSERT_EQ(bytes_.compare(xref, 7, "xref\n0 "), 0);
        std::size_t at = xref + 7;
        // The count includes the free entry 0, so a count of 5 means objects 1 to 4.
        const std::size_t count = std::stoul(bytes_.substr(at));
        at = bytes_.find('\n', at) + 1;
        ASSERT_EQ(bytes_.compare(at, 20, "0000000000 65535 f \n"), 0);
        at += 20;
        // Each entry is exactly 20 bytes: ten digits of offset, then the ten characters compared
        // below. This fixed width lets the loop step without searching for line ends.
        for (std::size_t n = 1; n < count; ++n, at += 20) {
            const std::string entry = bytes_.substr(at, 20);
            ASSERT_EQ(entry.substr(10), " 00000 n \n") << "entry " << n;
            offsets_[int(n)] = std::stoul(entry.substr(0, 10));
        }
        ASSERT_EQ(bytes_.compare(at, 8, "trailer\n"), 0);
        trailer_ = bytes_.substr(at + 8, sx - at - 8);
        EXPECT_NE(trailer_.find("/Size " + std::to_string(count)), std::string::npos) << trailer_;
    }

    std::string bytes_;
    std::map<int, std::size_t> offsets_;
    std::string trailer_;
};

inline std::vector<std::uint8_t> inflate_all(const std::string& data, std::size_t expected) {
    // The spare byte reveals data longer than expected: with expected 100, a stream of 101 bytes
    // returns 101 and a longer one fails with Z_BUF_ERROR. It also keeps the buffer from being
    // empty when expected is 0.
    std::vector<std::uint8_t> out(expected + 1);
    uLongf size = out.size();
    const int rc = uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
    EXPECT_EQ(rc, Z_OK);
    out.resize(size);
    return out;
}

inline bool tool_available(const char* name) {
    // The name goes into a shell command unquoted, so pass a plain program name.
    return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

inline std::string run_and_capture(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    // The pipe is read to its end before closing, so the command cannot stall on a full pipe. A
    // command ended by a signal gives status -1, which no normal exit code can equal.
    const int rc = ::pclose(pipe);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// The value of one "Key: value" line of pdfinfo's report.
inline std::string pdfinfo_field(const std::string& report, const std::string& key) {
    // The leading newline ties the key to the start of a line, so "Size" does not match inside
    // "Page Size:".
    const std::size_t at = report.find("\n" + key + ":");
    if (at == std::string::npos) return "(missing)";
    std::size_t from = report.find_first_not_of(' ', at + key.size() + 2);
    return report.substr(from, report.find('\n', from) - from);
}

// ---------------------------------------------------------------------------
// PNG reading with libpng

struct PngRead {
    std::uint32_t width = 0, height = 0;
    int bit_depth = 0, colour_type = 0, interlace = 0;
    bool has_phys = false;
    std::vector<std::uint8_t> pixels;
};

inline PngRead read_png(const fs::path& path) {
    PngRead r;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ADD_FAILURE() << "cannot open " << path;
        return r;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this path must release the structs and the
    // file itself. The caller gets an empty result with width 0.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not read " << path;
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return PngRead{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    r.width = png_get_image_width(png, info);
    r.height = png_get_image_height(png, info);
    r.bit_depth = png_get_bit_depth(png, info);
    r.colour_type = png_get_color_type(png, info);
    r.interlace = png_get_interlace_type(png, info);
    r.pixels.resize(std::size_t(r.width) * r.height * 4);
    // Rows are read only for 8-bit RGBA. Any other format leaves the pixels zero, so check
    // bit_depth and colour_type before comparing them.
    if (r.bit_depth == 8 && r.colour_type == PNG_COLOR_TYPE_RGB_ALPHA) {
        for (std::uint32_t y = 0; y < r.height; ++y)
            png_read_row(png, r.pixels.data() + y * r.width * 4, nullptr);
    }
    png_read_end(png, info);
    r.has_phys = png_get_valid(png, info, PNG_INFO_pHYs) != 0;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return r;
}

// The chunk types of a PNG file, in order.
inline std::vector<std::string> png_chunks(const std::string& bytes) {
    std::vector<std::string> chunks;
    // Skips the 8-byte signature. Each chunk then takes 12 bytes besides its data: length, type
    // and checksum, four each, so 13 bytes of IHDR data advance by 25.
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t length = std::size_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
        chunks.push_back(bytes.substr(at + 4, 4));
        at += 12 + length;
    }
    return chunks;
}

inline RgbaImage rendered(const ComicPage& page, std::uint32_t dpi) {
    // The fonts are loaded on the first call and shared by all later ones.
    static const RenderFonts fonts = load_render_fonts();
    auto raster = render_page_pixmap(page, dpi, fonts);
    EXPECT_TRUE(raster);
    return pixmap_to_rgba_image(*raster);
}

}  // namespace vantrelo::export_test
