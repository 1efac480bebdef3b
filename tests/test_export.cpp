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
#include "thread_pool.h"
#include "vantrelo/core.h"

using namespace vantrelo;
namespace fs = std::filesystem;
using export_detail::export_with_renderer;

namespace {

// A fresh, empty folder for one test under build/test-output/export/.
fs::path fresh_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir =
        test::output_dir() / "export" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

ComicPage plain_page(double w, double h, std::string bg) {
    ComicPage page;
    page.width = w;
    page.height = h;
    page.backgroundHex = std::move(bg);
    return page;
}

// A small but busy document: a texture, a gradient, a panel, a balloon with text.
ComicProject small_project() {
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

    export_detail::PageRendererFactory factory() {
        return [this] {
            {
                std::lock_guard lock(mutex);
                factory_threads.push_back(std::this_thread::get_id());
            }
            return export_detail::PageRenderFn(
                [this](const ComicPage& page, std::uint32_t dpi) -> std::expected<Pixmap, std::string> {
                    {
                        std::lock_guard lock(mutex);
                        dpis.push_back(dpi);
                        widths.push_back(page.width);
                    }
                    if (on_start) on_start(page);
                    if (fail_width && *fail_width == page.width)
                        return std::unexpected(std::string("Pixmap alloc failed"));
                    auto p = tiny ? Pixmap::create(1, 1)
                                  : Pixmap::create(std::uint32_t(page.width), std::uint32_t(page.height));
                    if (!p) return p;
                    std::uint8_t* data = p->data();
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
        const std::string head = std::to_string(number) + " 0 obj\n";
        std::size_t at = it->second;
        EXPECT_EQ(bytes_.compare(at, head.size(), head), 0) << "object " << number << " offset";
        at += head.size();
        const std::size_t end = bytes_.find("endobj", at);
        const std::size_t stream = bytes_.find("stream\n", at);
        if (stream != std::string::npos && stream < end) {
            obj.dict = bytes_.substr(at, stream - at);
            const std::size_t length_at = obj.dict.find("/Length ");
            EXPECT_NE(length_at, std::string::npos);
            const std::size_t length = std::stoul(obj.dict.substr(length_at + 8));
            obj.stream = bytes_.substr(stream + 7, length);
            EXPECT_EQ(bytes_.compare(stream + 7 + length, 11, "\nendstream\n"), 0) << "object " << number;
        } else {
            obj.dict = bytes_.substr(at, end - at);
        }
        return obj;
    }

  private:
    void parse() {
        ASSERT_EQ(bytes_.rfind("%PDF-1.7\n", 0), 0u);
        ASSERT_TRUE(bytes_.ends_with("%%EOF\n"));
        const std::size_t sx = bytes_.rfind("startxref\n");
        ASSERT_NE(sx, std::string::npos);
        const std::size_t xref = std::stoul(bytes_.substr(sx + 10));
        ASSERT_EQ(bytes_.compare(xref, 7, "xref\n0 "), 0);
        std::size_t at = xref + 7;
        const std::size_t count = std::stoul(bytes_.substr(at));
        at = bytes_.find('\n', at) + 1;
        ASSERT_EQ(bytes_.compare(at, 20, "0000000000 65535 f \n"), 0);
        at += 20;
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

std::vector<std::uint8_t> inflate_all(const std::string& data, std::size_t expected) {
    std::vector<std::uint8_t> out(expected + 1);
    uLongf size = out.size();
    const int rc = uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
    EXPECT_EQ(rc, Z_OK);
    out.resize(size);
    return out;
}

bool tool_available(const char* name) {
    return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

std::string run_and_capture(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    const int rc = ::pclose(pipe);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// The value of one "Key: value" line of pdfinfo's report.
std::string pdfinfo_field(const std::string& report, const std::string& key) {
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

PngRead read_png(const fs::path& path) {
    PngRead r;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ADD_FAILURE() << "cannot open " << path;
        return r;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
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
std::vector<std::string> png_chunks(const std::string& bytes) {
    std::vector<std::string> chunks;
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t length = std::size_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
        chunks.push_back(bytes.substr(at + 4, 4));
        at += 12 + length;
    }
    return chunks;
}

RgbaImage rendered(const ComicPage& page, std::uint32_t dpi) {
    static const RenderFonts fonts = load_render_fonts();
    auto raster = render_page_pixmap(page, dpi, fonts);
    EXPECT_TRUE(raster);
    return pixmap_to_rgba_image(*raster);
}

}  // namespace

// ---------------------------------------------------------------------------
// Numbers

TEST(PdfNumbers, ShortestPlainFormThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {612.0f, "612"},
        {595.28f, "595.28"},
        {841.89f, "841.89"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {5.76f, "5.76"},
        {1e-7f, "0.0000001"},
        {16777217.0f, "16777216"},
        {1e20f, "100000000000000000000"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::max(), "340282350000000000000000000000000000000"},
        {-12.25f, "-12.25"},
        {1234567.0f, "1234567"},
        {0.000123f, "0.000123"},
    };
    for (const Case& c : cases) {
        const std::string text = export_detail::pdf_real(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value) << text;
    }
    // The smallest subnormal still comes out positional and exact.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::string text = export_detail::pdf_real(tiny);
    EXPECT_EQ(text.rfind("0.000", 0), 0u);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), tiny);
}

TEST(PdfNumbers, MediaBoxSideFallsBackToTheRasterSize) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double side;
        std::uint32_t pixels, dpi;
        const char* text;
    };
    const Case cases[] = {
        {612, 2550, 300, "612"}, {595.28, 2480, 300, "595.28"}, {10, 24, 72, "10"},  {nan, 24, 72, "24"},
        {nan, 24, 300, "5.76"},  {0, 24, 150, "11.52"},         {-40, 24, 72, "24"}, {inf, 24, 72, "24"},
        {-inf, 24, 96, "18"},    {1e39, 24, 72, "24"},  // beyond the float range
    };
    for (const Case& c : cases)
        EXPECT_EQ(export_detail::pdf_real(export_detail::media_box_side(c.side, c.pixels, c.dpi)), c.text)
            << c.side << " at " << c.dpi;
}

// ---------------------------------------------------------------------------
// PDF

TEST(PdfExport, FileStructureObjectsAndImages) {
    const fs::path dir = fresh_dir();
    const ComicProject project = small_project();
    const fs::path path = dir / "story.pdf";
    auto summary = export_project(project, {path, 72, true});
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(*summary, (ExportSummary{{path}, 3, 72}));
    EXPECT_EQ(names_in(dir), std::set<std::string>{"story.pdf"});

    const PdfFile pdf(read_file(path));
    EXPECT_EQ(pdf.order(), (std::vector<int>{1, 3, 5, 4, 6, 8, 7, 9, 11, 10, 2}));
    EXPECT_NE(pdf.trailer().find("/Root 1 0 R"), std::string::npos) << pdf.trailer();
    EXPECT_EQ(pdf.trailer().find("/Info"), std::string::npos) << pdf.trailer();
    EXPECT_EQ(pdf.bytes().find("/Info"), std::string::npos);

    const PdfObject catalog = pdf.object(1);
    EXPECT_NE(catalog.dict.find("/Type /Catalog"), std::string::npos);
    EXPECT_NE(catalog.dict.find("/Pages 2 0 R"), std::string::npos);
    const PdfObject tree = pdf.object(2);
    EXPECT_NE(tree.dict.find("/Type /Pages"), std::string::npos);
    EXPECT_NE(tree.dict.find("/Kids [3 0 R 6 0 R 9 0 R]"), std::string::npos) << tree.dict;
    EXPECT_NE(tree.dict.find("/Count 3"), std::string::npos);

    const char* sizes[][2] = {{"60", "80"}, {"50.5", "40"}, {"30", "30"}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int p = 3 + 3 * k;
        const std::string w = sizes[k][0], h = sizes[k][1];
        const PdfObject page = pdf.object(p);
        EXPECT_NE(page.dict.find("/Type /Page "), std::string::npos) << page.dict;
        EXPECT_NE(page.dict.find("/MediaBox [0 0 " + w + " " + h + "]"), std::string::npos) << page.dict;
        EXPECT_NE(page.dict.find("/Parent 2 0 R"), std::string::npos);
        EXPECT_NE(page.dict.find(fmt::format("/Contents {} 0 R", p + 1)), std::string::npos);
        EXPECT_NE(page.dict.find(fmt::format("/XObject << /Im0 {} 0 R >>", p + 2)), std::string::npos);

        const PdfObject content = pdf.object(p + 1);
        EXPECT_EQ(content.stream, "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q");
        EXPECT_EQ(content.dict.find("/Filter"), std::string::npos);

        const RgbaImage expect = rendered(project.pages[std::size_t(k)], 72);
        const PdfObject image = pdf.object(p + 2);
        for (const std::string key :
             {"/Subtype /Image", "/Filter /FlateDecode", "/ColorSpace /DeviceRGB", "/BitsPerComponent 8"})
            EXPECT_NE(image.dict.find(key), std::string::npos) << key;
        EXPECT_NE(image.dict.find(fmt::format("/Width {} ", expect.width)), std::string::npos) << image.dict;
        EXPECT_NE(image.dict.find(fmt::format("/Height {} ", expect.height)), std::string::npos);
        // Level 1 streams carry the "fastest" flag in the zlib header.
        ASSERT_GE(image.stream.size(), 2u);
        EXPECT_EQ(std::uint8_t(image.stream[0]), 0x78);
        EXPECT_EQ(std::uint8_t(image.stream[1]), 0x01);
        const std::vector<std::uint8_t> rgb =
            inflate_all(image.stream, std::size_t(expect.width) * expect.height * 3);
        ASSERT_EQ(rgb.size(), std::size_t(expect.width) * expect.height * 3);
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < std::size_t(expect.width) * expect.height; ++i)
            for (int c = 0; c < 3; ++c) mismatches += rgb[i * 3 + c] != expect.pixels[i * 4 + c];
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(PdfExport, LetterPageAt300Dpi) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    project.pages = {plain_page(612, 792, "#FFFFFF")};
    auto summary = export_project(project, {dir / "letter.pdf", 300, true});
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->dpi, 300u);
    const PdfFile pdf(read_file(dir / "letter.pdf"));
    EXPECT_NE(pdf.object(3).dict.find("/MediaBox [0 0 612 792]"), std::string::npos);
    EXPECT_EQ(pdf.object(4).stream, "q 612 0 0 792 0 0 cm /Im0 Do Q");
    const PdfObject image = pdf.object(5);
    EXPECT_NE(image.dict.find("/Width 2550 "), std::string::npos) << image.dict;
    EXPECT_NE(image.dict.find("/Height 3300 "), std::string::npos) << image.dict;
    const auto rgb = inflate_all(image.stream, std::size_t(2550) * 3300 * 3);
    EXPECT_EQ(rgb, std::vector<std::uint8_t>(std::size_t(2550) * 3300 * 3, 255));
}

TEST(PdfExport, UnusablePageSizeGetsTheFallbackRasterSizeInPoints) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    project.pages = {plain_page(std::nan(""), -5, "#336699")};
    auto summary = export_project(project, {dir / "odd.pdf", 150, true});
    ASSERT_TRUE(summary) << summary.error();
    const PdfFile pdf(read_file(dir / "odd.pdf"));
    // 24 pixels at 150 DPI are 11.52 points.
    EXPECT_NE(pdf.object(3).dict.find("/MediaBox [0 0 11.52 11.52]"), std::string::npos)
        << pdf.object(3).dict;
    EXPECT_EQ(pdf.object(4).stream, "q 11.52 0 0 11.52 0 0 cm /Im0 Do Q");
    EXPECT_NE(pdf.object(5).dict.find("/Width 24 /Height 24 "), std::string::npos);
}

TEST(PdfExport, DocumentWithoutPagesHasAnEmptyPageTree) {
    const fs::path dir = fresh_dir();
    auto summary = export_project(ComicProject{}, {dir / "empty.pdf", 150, true});
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(*summary, (ExportSummary{{dir / "empty.pdf"}, 1, 150}));
    const PdfFile pdf(read_file(dir / "empty.pdf"));
    EXPECT_EQ(pdf.order(), (std::vector<int>{1, 2}));
    EXPECT_NE(pdf.object(2).dict.find("/Kids [] /Count 0"), std::string::npos) << pdf.object(2).dict;
}

TEST(PdfExport, PassesQpdfAndPdfinfo) {
    if (!tool_available("qpdf") || !tool_available("pdfinfo")) GTEST_SKIP() << "qpdf or pdfinfo missing";
    const fs::path dir = fresh_dir();
    ComicProject project = small_project();
    project.pages.push_back(plain_page(595.28, 841.89, "#FFFFFF"));
    const fs::path path = dir / "check me.pdf";  // a space in the name on purpose
    ASSERT_TRUE(export_project(project, {path, 72, true}));
    const std::string quoted = "'" + path.string() + "'";
    int status = -1;
    const std::string check = run_and_capture("qpdf --check " + quoted, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    const std::string info = run_and_capture("pdfinfo -f 1 -l 4 " + quoted, &status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_EQ(pdfinfo_field(info, "Pages"), "4");
    EXPECT_EQ(pdfinfo_field(info, "PDF version"), "1.7");
    EXPECT_EQ(pdfinfo_field(info, "Page    1 size"), "60 x 80 pts");
    EXPECT_EQ(pdfinfo_field(info, "Page    2 size"), "50.5 x 40 pts");
    EXPECT_EQ(pdfinfo_field(info, "Page    4 size"), "595.28 x 841.89 pts (A4)");

    // An empty document still gives a file both tools accept.
    ASSERT_TRUE(export_project(ComicProject{}, {dir / "empty.pdf", 72, true}));
    const std::string empty = run_and_capture("qpdf --check '" + (dir / "empty.pdf").string() + "'", &status);
    EXPECT_EQ(status, 0) << empty;
}

// ---------------------------------------------------------------------------
// PNG

TEST(PngExport, FileNamesForOneAndSeveralPages) {
    struct Case {
        const char* path;
        std::size_t count, index;
        const char* want;
    };
    const Case cases[] = {
        {"/out/story.png", 3, 0, "/out/story-page-1.png"},
        {"/out/story.png", 3, 2, "/out/story-page-3.png"},
        {"/out/story.png", 12, 9, "/out/story-page-10.png"},
        {"my.comic.PNG", 2, 0, "./my.comic-page-1.PNG"},
        {"story", 3, 1, "./story-page-2.png"},
        {"/out/.hidden", 2, 0, "/out/.hidden-page-1.png"},
        {"/out/", 2, 0, "/out/comic-page-1.png"},
        {"/out/bad\xff.png", 2, 0, "/out/comic-page-1.png"},
        {"/out/a.b\xfe", 2, 1, "/out/a-page-2.png"},
        {"/out/story.png", 1, 0, "/out/story.png"},
        {"story", 1, 0, "story"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(png_page_path(c.path, c.count, c.index).string(), c.want) << c.path << " #" << c.index;
}

TEST(PngExport, PagesReadBackAsStraightRgbaWithoutDensity) {
    const fs::path dir = fresh_dir();
    const ComicProject project = small_project();
    auto summary = export_project(project, {dir / "story.png", 96, false});
    ASSERT_TRUE(summary) << summary.error();
    const std::vector<fs::path> files = {dir / "story-page-1.png", dir / "story-page-2.png",
                                         dir / "story-page-3.png"};
    EXPECT_EQ(*summary, (ExportSummary{files, 3, 96}));
    EXPECT_EQ(names_in(dir),
              (std::set<std::string>{"story-page-1.png", "story-page-2.png", "story-page-3.png"}));
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const PngRead png = read_png(files[k]);
        const RgbaImage expect = rendered(project.pages[k], 96);
        EXPECT_EQ(png.width, expect.width);
        EXPECT_EQ(png.height, expect.height);
        EXPECT_EQ(png.bit_depth, 8);
        EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
        EXPECT_FALSE(png.has_phys);
        EXPECT_TRUE(png.pixels == expect.pixels);
        const auto chunks = png_chunks(read_file(files[k]));
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks.front(), "IHDR");
        EXPECT_EQ(chunks.back(), "IEND");
        EXPECT_EQ(std::count(chunks.begin(), chunks.end(), "pHYs"), 0);
    }
}

TEST(PngExport, OnePageKeepsTheNameAsGivenAndNoPagesWriteNothing) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    project.pages = {plain_page(40, 30, "#FF8800")};
    auto one = export_project(project, {dir / "cover", 50, false});
    ASSERT_TRUE(one) << one.error();
    EXPECT_EQ(*one, (ExportSummary{{dir / "cover"}, 1, 72}));
    const PngRead png = read_png(dir / "cover");
    EXPECT_EQ(png.width, 40u);
    EXPECT_EQ(png.height, 30u);

    const fs::path empty_dir = dir / "empty";
    fs::create_directories(empty_dir);
    auto none = export_project(ComicProject{}, {empty_dir / "x.png", 150, false});
    ASSERT_TRUE(none) << none.error();
    EXPECT_EQ(*none, (ExportSummary{{}, 1, 150}));
    EXPECT_TRUE(names_in(empty_dir).empty());
}

// ---------------------------------------------------------------------------
// Pixels leaving the renderer

TEST(ExportPixels, PartlyAndFullyTransparentRasters) {
    struct Case {
        Pixmap::Premultiplied fill;
        std::array<std::uint8_t, 3> pdf_rgb;
        std::array<std::uint8_t, 4> png_rgba;
    };
    const Case cases[] = {
        {{128, 64, 0, 128}, {254, 127, 0}, {254, 127, 0, 128}},
        {{10, 20, 30, 255}, {10, 20, 30}, {10, 20, 30, 255}},
        {{0, 0, 0, 0}, {255, 255, 255}, {0, 0, 0, 0}},
        {{1, 1, 1, 1}, {254, 254, 254}, {254, 254, 254, 1}},
    };
    const fs::path dir = fresh_dir();
    ComicProject project;
    project.pages = {plain_page(3, 2, "#000000")};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fill.a));
        StubRenderer stub;
        stub.fill = c.fill;
        ASSERT_TRUE(export_with_renderer(project, {dir / "p.pdf", 72, true}, stub.factory()));
        const PdfFile pdf(read_file(dir / "p.pdf"));
        const auto rgb = inflate_all(pdf.object(5).stream, 18);
        ASSERT_EQ(rgb.size(), 18u);
        for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(rgb[i], c.pdf_rgb[i % 3]) << i;

        ASSERT_TRUE(export_with_renderer(project, {dir / "p.png", 72, false}, stub.factory()));
        const PngRead png = read_png(dir / "p.png");
        ASSERT_EQ(png.pixels.size(), 24u);
        for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(png.pixels[i], c.png_rgba[i % 4]) << i;
    }
}

TEST(ExportPixels, MixedRowToRgb) {
    // (128,64,0,128), (10,20,30,255), alpha 0, (1,1,1,1), (255,255,255,255) in raster memory order.
    const std::uint32_t px[5] = {0x80804000u, 0xFF0A141Eu, 0x00112233u, 0x01010101u, 0xFFFFFFFFu};
    std::uint8_t row[sizeof px];
    std::memcpy(row, px, sizeof px);
    std::uint8_t rgb[15];
    export_detail::premultiplied_row_to_rgb(row, 5, rgb);
    const std::uint8_t want[15] = {254, 127, 0, 10, 20, 30, 255, 255, 255, 254, 254, 254, 255, 255, 255};
    EXPECT_TRUE(std::equal(rgb, rgb + 15, want));
}

// The banded stream is one valid zlib stream of the whole input whatever the
// band count, and the same bytes for any number of threads.
TEST(ParallelDeflate, BandsJoinIntoOneStream) {
    struct Case {
        std::uint32_t rows;
        std::size_t row_bytes;
    };
    const std::size_t band = std::size_t(1) << 19;
    const Case cases[] = {
        {0, 30},              // no input at all
        {1, 7},               // one tiny band
        {3, band + 5},        // rows wider than a band: a band per row
        {1000, 7651},         // a partial last band
        {2 * 68, band / 68},  // exactly two full bands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}", c.rows, c.row_bytes));
        // Rows with long runs and some noise, different from band to band.
        auto fill = [&](std::uint32_t first, std::uint32_t count, std::uint8_t* out) {
            for (std::uint32_t r = 0; r < count; ++r)
                for (std::size_t i = 0; i < c.row_bytes; ++i) {
                    const std::uint32_t y = first + r;
                    out[r * c.row_bytes + i] = std::uint8_t(i % 97 < 60 ? y : (i * 2654435761u) >> 13);
                }
        };
        std::vector<std::uint8_t> input(std::size_t(c.rows) * c.row_bytes);
        if (c.rows) fill(0, c.rows, input.data());
        const unsigned saved = set_parallel_thread_limit(1);
        auto one = export_detail::deflate_rows(c.rows, c.row_bytes, fill);
        ASSERT_TRUE(one);
        for (unsigned threads : {2u, 4u, 0u}) {
            set_parallel_thread_limit(threads);
            auto many = export_detail::deflate_rows(c.rows, c.row_bytes, fill);
            ASSERT_TRUE(many);
            EXPECT_TRUE(*many == *one) << threads << " threads";
        }
        set_parallel_thread_limit(saved);
        const std::string stream(one->begin(), one->end());
        EXPECT_EQ(inflate_all(stream, input.size()), input);
    }
}

// ---------------------------------------------------------------------------
// Resolution, order and threads

TEST(ExportFlow, ResolutionIsRaisedTo72AndEveryPageRendersOnceInOrder) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    for (int i = 0; i < 5; ++i) project.pages.push_back(plain_page(4 + i, 3, "#FFFFFF"));
    const std::pair<std::uint32_t, std::uint32_t> dpis[] = {{0, 72},  {50, 72},   {72, 72},
                                                            {96, 96}, {150, 150}, {300, 300}};
    for (const bool as_pdf : {true, false}) {
        for (auto [asked, used] : dpis) {
            SCOPED_TRACE(fmt::format("{} {}", as_pdf ? "pdf" : "png", asked));
            StubRenderer stub;
            auto summary = export_with_renderer(project, {dir / (as_pdf ? "a.pdf" : "a.png"), asked, as_pdf},
                                                stub.factory());
            ASSERT_TRUE(summary) << summary.error();
            EXPECT_EQ(summary->dpi, used);
            EXPECT_EQ(stub.dpis, std::vector<std::uint32_t>(5, used));
            std::vector<double> widths = stub.widths;
            std::sort(widths.begin(), widths.end());
            EXPECT_EQ(widths, (std::vector<double>{4, 5, 6, 7, 8}));
            // One renderer (with its fonts) per rendering thread, each made on
            // its own thread, never on the caller's.
            ASSERT_GE(stub.factory_threads.size(), 1u);
            EXPECT_LE(stub.factory_threads.size(), export_detail::kRenderThreads);
            EXPECT_EQ(
                std::set<std::thread::id>(stub.factory_threads.begin(), stub.factory_threads.end()).size(),
                stub.factory_threads.size());
            for (std::thread::id id : stub.factory_threads) EXPECT_NE(id, std::this_thread::get_id());
        }
    }
    // The pages came in order: each PNG has its own page's width.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(read_png(dir / fmt::format("a-page-{}.png", i + 1)).width, 4u + i);
}

TEST(ExportFlow, OverlappedAndSequentialRunsWriteTheSameBytes) {
    const fs::path dir = fresh_dir();
    ComicProject project = small_project();
    for (LayoutTemplate id : {LayoutTemplate(1), LayoutTemplate(27), LayoutTemplate(40)})
        project.pages.push_back(build_template_page(id, 4));
    for (const bool as_pdf : {true, false}) {
        SCOPED_TRACE(as_pdf ? "pdf" : "png");
        const fs::path a = dir / "ahead", b = dir / "inline";
        fs::create_directories(a);
        fs::create_directories(b);
        const char* name = as_pdf ? "doc.pdf" : "doc.png";
        auto second =
            export_with_renderer(project, {b / name, 72, as_pdf}, export_detail::default_page_renderer(), 0);
        ASSERT_TRUE(second) << second.error();
        for (unsigned threads : {1u, 3u}) {
            auto first = export_with_renderer(project, {a / name, 72, as_pdf},
                                              export_detail::default_page_renderer(), threads);
            ASSERT_TRUE(first) << first.error();
            ASSERT_EQ(first->files.size(), second->files.size());
            for (std::size_t i = 0; i < first->files.size(); ++i)
                EXPECT_TRUE(read_file(first->files[i]) == read_file(second->files[i]))
                    << first->files[i] << " with " << threads << " threads";
        }
        // And again through the public entry point.
        auto third = export_project(project, {a / name, 72, as_pdf});
        ASSERT_TRUE(third) << third.error();
        for (std::size_t i = 0; i < third->files.size(); ++i)
            EXPECT_TRUE(read_file(third->files[i]) == read_file(second->files[i])) << third->files[i];
    }
}

// Big pages never pile up: beyond the page after the one being written,
// nothing renders until the memory budget allows it.
TEST(ExportFlow, BigPagesRenderOnlyOnePageAhead) {
    const fs::path dir = fresh_dir();
    struct Case {
        double side;      // page side in points at 72 DPI
        std::size_t lag;  // how many pages behind the writing may be when page i starts
    };
    const Case cases[] = {{6000, 2}, {1000, 4}};  // small pages: one per thread (3) ahead
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        ComicProject project;
        for (int i = 0; i < 6; ++i) project.pages.push_back(plain_page(c.side + i, c.side, "#FFFFFF"));
        StubRenderer stub;
        stub.tiny = true;
        std::vector<std::string> early;
        stub.on_start = [&](const ComicPage& page) {
            const auto i = std::size_t(page.width - c.side);
            if (i < c.lag) return;
            // Page i - lag must be on disk before page i may start.
            const fs::path written = dir / fmt::format("big-page-{}.png", i - c.lag + 1);
            if (!fs::exists(written))
                early.push_back(fmt::format("page {} before {}", i + 1, written.string()));
        };
        auto result = export_with_renderer(project, {dir / "big.png", 72, false}, stub.factory(), 3);
        ASSERT_TRUE(result) << result.error();
        EXPECT_TRUE(early.empty()) << early.front();
        for (int i = 1; i <= 6; ++i) fs::remove(dir / fmt::format("big-page-{}.png", i));
    }
}

// ---------------------------------------------------------------------------
// Failures

TEST(ExportFailure, UnwritableTargetsLeaveNothingBehind) {
    const fs::path dir = fresh_dir();
    ComicProject project = small_project();
    const fs::path missing = dir / "no such folder";
    fs::create_directories(dir / "taken.pdf");
    fs::create_directories(dir / "taken-page-2.png");
    { std::ofstream(dir / "plain file") << "x"; }

    const std::string missing_text = std::error_code(ENOENT, std::generic_category()).message();
    const std::string is_dir_text = std::error_code(EISDIR, std::generic_category()).message();
    const std::string not_dir_text = std::error_code(ENOTDIR, std::generic_category()).message();
    const std::set<std::string> folders = {"plain file", "taken.pdf", "taken-page-2.png"};
    struct Case {
        const char* what;
        fs::path path;
        bool as_pdf;
        std::string error;
        std::set<std::string> left;  // what the test folder holds afterwards
    };
    const Case cases[] = {
        {"pdf into a missing folder", missing / "a.pdf", true, "Failed to write PDF: " + missing_text,
         folders},
        {"png into a missing folder", missing / "a.png", false, "Failed to save PNG: " + missing_text,
         folders},
        {"pdf under a plain file", dir / "plain file" / "a.pdf", true, "Failed to write PDF: " + not_dir_text,
         folders},
        {"pdf onto a folder", dir / "taken.pdf", true, "Failed to write PDF: " + is_dir_text, folders},
        {"png onto a folder",
         dir / "taken.png",
         false,
         "Failed to save PNG: " + is_dir_text,
         {"plain file", "taken.pdf", "taken-page-1.png", "taken-page-2.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = export_project(project, {c.path, 72, c.as_pdf});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(names_in(dir), c.left);
        EXPECT_TRUE(fs::is_directory(dir / "taken.pdf"));
        EXPECT_TRUE(fs::is_empty(dir / "taken.pdf"));
    }
}

TEST(ExportFailure, FolderWithoutWritePermission) {
    const fs::path dir = fresh_dir();
    const ComicProject project = small_project();
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const bool enforced = ::access(locked.c_str(), W_OK) != 0;
    if (enforced) {
        const std::string denied = std::error_code(EACCES, std::generic_category()).message();
        auto pdf = export_project(project, {locked / "a.pdf", 72, true});
        ASSERT_FALSE(pdf);
        EXPECT_EQ(pdf.error(), "Failed to write PDF: " + denied);
        auto png = export_project(project, {locked / "a.png", 72, false});
        ASSERT_FALSE(png);
        EXPECT_EQ(png.error(), "Failed to save PNG: " + denied);
        EXPECT_TRUE(names_in(locked).empty());
    }
    fs::permissions(locked, fs::perms::owner_all);
    if (!enforced) GTEST_SKIP() << "write permission is not enforced for this user";
}

// The disk filling up half way through a file: the file size limit makes
// writes fail with EFBIG even for root.
TEST(ExportFailure, WriteFailingHalfWayLeavesNoPartialFile) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    for (int i = 0; i < 3; ++i) project.pages.push_back(build_template_page(LayoutTemplate(14 + i), 1));
    { std::ofstream(dir / "doc.pdf") << "older"; }

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto pdf = export_project(project, {dir / "doc.pdf", 72, true});
    auto png = export_project(project, {dir / "doc.png", 72, false});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    const std::string too_large = std::error_code(EFBIG, std::generic_category()).message();
    ASSERT_FALSE(pdf);
    EXPECT_EQ(pdf.error(), "Failed to write PDF: " + too_large);
    ASSERT_FALSE(png);
    EXPECT_EQ(png.error(), "Failed to save PNG: " + too_large);
    EXPECT_EQ(read_file(dir / "doc.pdf"), "older");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"doc.pdf"});
}

TEST(ExportFailure, FailedRenderKeepsEarlierPngsAndNoPdf) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    for (int i = 0; i < 6; ++i) project.pages.push_back(plain_page(5 + i, 5, "#FFFFFF"));
    // An older file at the target survives a failed export untouched.
    { std::ofstream(dir / "doc.pdf") << "older"; }
    for (const unsigned threads : {0u, 1u, 2u}) {
        SCOPED_TRACE(threads);
        // Every page before the failing one is rendered; after it, at most the
        // pages the threads could start ahead of the one being written.
        auto check_rendered = [&](const StubRenderer& stub) {
            std::vector<double> widths = stub.widths;
            std::sort(widths.begin(), widths.end());
            ASSERT_GE(widths.size(), 3u);
            EXPECT_EQ(std::vector<double>(widths.begin(), widths.begin() + 3),
                      (std::vector<double>{5, 6, 7}));
            EXPECT_LE(widths.size(), 3u + threads);
        };
        StubRenderer pdf_stub;
        pdf_stub.fail_width = 7;
        auto pdf = export_with_renderer(project, {dir / "doc.pdf", 72, true}, pdf_stub.factory(), threads);
        ASSERT_FALSE(pdf);
        EXPECT_EQ(pdf.error(), "Pixmap alloc failed");
        EXPECT_EQ(read_file(dir / "doc.pdf"), "older");
        check_rendered(pdf_stub);

        StubRenderer png_stub;
        png_stub.fail_width = 7;
        auto png = export_with_renderer(project, {dir / "doc.png", 72, false}, png_stub.factory(), threads);
        ASSERT_FALSE(png);
        EXPECT_EQ(png.error(), "Pixmap alloc failed");
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"doc.pdf", "doc-page-1.png", "doc-page-2.png"}));
        check_rendered(png_stub);
        fs::remove(dir / "doc-page-1.png");
        fs::remove(dir / "doc-page-2.png");
    }
}

TEST(ExportFailure, PageTooLargeForARaster) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    project.pages = {plain_page(612, 792, "#FFFFFF"), plain_page(1e6, 1e6, "#FFFFFF")};
    for (const bool as_pdf : {true, false}) {
        auto result = export_project(project, {dir / (as_pdf ? "big.pdf" : "big.png"), 72, as_pdf});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "Pixmap alloc failed");
    }
    EXPECT_EQ(names_in(dir), std::set<std::string>{"big-page-1.png"});
}
