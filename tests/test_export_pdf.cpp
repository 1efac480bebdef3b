/*
 * Checks the PDF exporter from its smallest pieces up: first how a float is spelled and how a page
 * side is chosen, then whole exported files. The file tests export a project, read the bytes back
 * through PdfFile and look objects up by number, relying on page k (from 0) owning objects 3 + 3k
 * to 5 + 3k. Image streams are inflated and compared with the expected pixels. The last test hands
 * the file to qpdf and pdfinfo, and skips itself when either is missing.
 */
#include "export_test_util.h"

using namespace vantrelo;
using namespace vantrelo::export_test;

// ---------------------------------------------------------------------------
// Numbers

TEST(PdfNumbers, ShortestPlainFormThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // Digits stop as soon as they identify the float, and zeros fill the remaining places, as in
    // the 1e20f and max() rows. 16777217 is 2^24 + 1, which a float cannot hold, so the literal
    // itself is already 16777216 before pdf_real sees it.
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
        // PDF number syntax has no exponent form, so a value such as 1e-7 has to be written out in
        // full.
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        // Negative zero passes here too: it is written as "0", and 0 compares equal to -0.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value) << text;
    }
    // The smallest subnormal still comes out positional and exact.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::string text = export_detail::pdf_real(tiny);
    // rfind with position 0 can only match at the start, which makes this a prefix test.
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
    // A finite positive side that fits a float wins over the raster: 2480 pixels at 300 DPI would
    // be 595.2 points, yet 595.28 is kept. Any other side becomes pixels * 72 / dpi, so NaN with
    // 24 pixels at 300 DPI gives 5.76.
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
    // This must be an ASSERT, because the next line dereferences the summary and a failed export
    // has none.
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(*summary, (ExportSummary{{path}, 3, 72}));
    // The output directory may hold nothing but the PDF, so a leftover temporary file would fail
    // here.
    EXPECT_EQ(names_in(dir), std::set<std::string>{"story.pdf"});

    const PdfFile pdf(read_file(path));
    // The catalog (1) comes first and the page tree (2) last, although its number is lower than
    // any page's. In between, each page contributes its page object, its image and then its
    // content stream: 3, 5, 4 for the first page.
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
        // Page p is followed by its content stream at p + 1 and its image at p + 2. For k = 2 that
        // is 9, 10 and 11.
        const int p = 3 + 3 * k;
        const std::string w = sizes[k][0], h = sizes[k][1];
        const PdfObject page = pdf.object(p);
        // The trailing space keeps "/Type /Pages" from matching. The searches for /Width and
        // /Height below end in a space for a similar reason: "/Width 60" alone would also match a
        // width of 600.
        EXPECT_NE(page.dict.find("/Type /Page "), std::string::npos) << page.dict;
        EXPECT_NE(page.dict.find("/MediaBox [0 0 " + w + " " + h + "]"), std::string::npos) << page.dict;
        EXPECT_NE(page.dict.find("/Parent 2 0 R"), std::string::npos);
        EXPECT_NE(page.dict.find(fmt::format("/Contents {} 0 R", p + 1)), std::string::npos);
        EXPECT_NE(page.dict.find(fmt::format("/XObject << /Im0 {} 0 R >>", p + 2)), std::string::npos);

        const PdfObject content = pdf.object(p + 1);
        // An image fills a 1 by 1 unit square in PDF, so the cm matrix stretches it to the page
        // size in points. The pixel count plays no part here, and q and Q keep the matrix from
        // leaking out.
        EXPECT_EQ(content.stream, "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q");
        EXPECT_EQ(content.dict.find("/Filter"), std::string::npos);

        // The reference has to be rendered at the DPI passed to the export above, otherwise the
        // sizes and pixels could not agree.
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
        // The PDF carries three bytes per pixel and the reference four, hence the two strides;
        // alpha is left out of the comparison. Counting mismatches yields one failure line instead
        // of one per byte.
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < std::size_t(expect.width) * expect.height; ++i)
            for (int c = 0; c < 3; ++c) mismatches += rgb[i * 3 + c] != expect.pixels[i * 4 + c];
        EXPECT_EQ(mismatches, 0u);
    }
}

// At 300 DPI, 612 points become 612 * 300 / 72 = 2550 pixels and 792 become 3300, while the
// MediaBox stays in points. The inflated image is 25,245,000 bytes, all 255 for a white page.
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

// NaN and a negative side both end up as 24 pixels, and the MediaBox, the cm matrix and the image
// must agree on that size.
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

TEST(PdfExport, PassesQpdfAndPdfinfo) {
    if (!tool_available("qpdf") || !tool_available("pdfinfo")) GTEST_SKIP() << "qpdf or pdfinfo missing";
    const fs::path dir = fresh_dir();
    ComicProject project = small_project();
    project.pages.push_back(plain_page(595.28, 841.89, "#FFFFFF"));
    const fs::path path = dir / "check me.pdf";  // a space in the name on purpose
    ASSERT_TRUE(export_project(project, {path, 72, true}));
    // The command goes through a shell, so without the quotes the space would split the path into
    // two arguments.
    const std::string quoted = "'" + path.string() + "'";
    // Starting from -1 means a run that never sets the status cannot pass for success.
    int status = -1;
    const std::string check = run_and_capture("qpdf --check " + quoted, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    // Given a page range, pdfinfo prints one numbered size line per page, which the "Page    N
    // size" lookups below depend on.
    const std::string info = run_and_capture("pdfinfo -f 1 -l 4 " + quoted, &status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_EQ(pdfinfo_field(info, "Pages"), "4");
    EXPECT_EQ(pdfinfo_field(info, "PDF version"), "1.7");
    EXPECT_EQ(pdfinfo_field(info, "Page    1 size"), "60 x 80 pts");
    EXPECT_EQ(pdfinfo_field(info, "Page    2 size"), "50.5 x 40 pts");
    EXPECT_EQ(pdfinfo_field(info, "Page    4 size"), "595.28 x 841.89 pts (A4)");
}

// ---------------------------------------------------------------------------
// PNG
