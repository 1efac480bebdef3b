/*
 * Checks the export of comic pages to PNG files and PDF, from file naming to the bytes written.
 * Real exports go through export_project; where order, threads or failures matter,
 * export_with_renderer gets a StubRenderer, which records the pages it is asked for and can fail
 * at a chosen page width. Pages are therefore given distinct widths, which serve as their
 * identity. The pixel and deflate helpers are also tested on their own, and the failure tests
 * compare folder listings before and after to find leftovers.
 */
#include "export_test_util.h"
#include "file_size_limit.h"

using namespace vantrelo;
using namespace vantrelo::export_test;

TEST(PngExport, FileNamesForOneAndSeveralPages) {
    // The index counts from 0 and the name from 1, so index 9 of 12 gives page 10.
    struct Case {
        const char* path;
        std::size_t count, index;
        const char* want;
    };
    // With several pages, a path without a folder gains "./", a missing extension becomes png, and
    // a stem that is empty or not valid UTF-8 is replaced by comic. With one page the path is
    // returned untouched, even without an extension.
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
    // The options are the path, the resolution and whether to write a PDF.
    auto summary = export_project(project, {dir / "story.png", 96, false});
    ASSERT_TRUE(summary) << summary.error();
    const std::vector<fs::path> files = {dir / "story-page-1.png", dir / "story-page-2.png",
                                         dir / "story-page-3.png"};
    EXPECT_EQ(*summary, (ExportSummary{files, 3, 96}));
    // Comparing the whole listing also catches temporary files left beside the pages.
    EXPECT_EQ(names_in(dir),
              (std::set<std::string>{"story-page-1.png", "story-page-2.png", "story-page-3.png"}));
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const PngRead png = read_png(files[k]);
        // Rendered separately at the same resolution, so the comparison covers the conversion from
        // raster to file and back.
        const RgbaImage expect = rendered(project.pages[k], 96);
        EXPECT_EQ(png.width, expect.width);
        EXPECT_EQ(png.height, expect.height);
        EXPECT_EQ(png.bit_depth, 8);
        EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
        EXPECT_FALSE(png.has_phys);
        EXPECT_TRUE(png.pixels == expect.pixels);
        // Walks the raw chunks as well, so the order and the absence of a density chunk do not
        // rest on what the PNG library reports.
        const auto chunks = png_chunks(read_file(files[k]));
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks.front(), "IHDR");
        EXPECT_EQ(chunks.back(), "IEND");
        EXPECT_EQ(std::count(chunks.begin(), chunks.end(), "pHYs"), 0);
    }
}

TEST(PngExport, OnePageKeepsTheNameAsGiven) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    project.pages = {plain_page(40, 30, "#FF8800")};
    auto one = export_project(project, {dir / "cover", 50, false});
    ASSERT_TRUE(one) << one.error();
    // The 50 DPI asked for are raised to 72, where one point is one pixel, so the 40 x 30 page
    // gives a 40 x 30 picture.
    EXPECT_EQ(*one, (ExportSummary{{dir / "cover"}, 1, 72}));
    const PngRead png = read_png(dir / "cover");
    EXPECT_EQ(png.width, 40u);
    EXPECT_EQ(png.height, 30u);
}

// ---------------------------------------------------------------------------
// Pixels leaving the renderer

TEST(ExportPixels, PartlyAndFullyTransparentRasters) {
    struct Case {
        Pixmap::Premultiplied fill;
        std::array<std::uint8_t, 3> pdf_rgb;
        std::array<std::uint8_t, 4> png_rgba;
    };
    // The PDF drops alpha without blending: 64 at alpha 128 becomes 127, not the 191 that blending
    // over white would give. Only alpha 0 turns white there, while the PNG keeps it as four zeros.
    // Exact division would give 255 for 128 at alpha 128; the expected 254 pins the rounding of
    // the converter.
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
        // Two rows of three pixels at three bytes each; the PNG below has four bytes each, hence
        // 24.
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
    // The words are copied as bytes so that they keep the memory order of this machine, as a
    // raster row would have it.
    std::uint8_t row[sizeof px];
    std::memcpy(row, px, sizeof px);
    std::uint8_t rgb[15];
    export_detail::premultiplied_row_to_rgb(row, 5, rgb);
    // The third pixel has alpha 0 but colour bits that are not zero; it must come out white
    // whatever those bits are.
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
    // The cases are built around this size of 524288 bytes. Rows of 7651 bytes fit 68 to a band,
    // so 1000 rows make 14 full bands and one of 48 rows. Rows of band / 68 = 7710 bytes also fit
    // 68, so 136 rows fill exactly two.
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
                    // Of each 97 columns the first 60 repeat the row number and compress well; the
                    // other 37 hold scattered values, so the stream has both matches and literals.
                    out[r * c.row_bytes + i] = std::uint8_t(i % 97 < 60 ? y : (i * 2654435761u) >> 13);
                }
        };
        std::vector<std::uint8_t> input(std::size_t(c.rows) * c.row_bytes);
        // With no rows the vector is empty and its pointer may be null, so fill is not called.
        if (c.rows) fill(0, c.rows, input.data());
        // The limit is shared by the whole process, so the old value is kept and put back after
        // the loop. The run with one thread is the reference for the others.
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
        // Identical streams could still be wrong in the same way, so the reference is also
        // inflated with zlib and compared with the input.
        EXPECT_EQ(inflate_all(stream, input.size()), input);
    }
}

// ---------------------------------------------------------------------------
// Resolution, order and threads

TEST(ExportFlow, ResolutionIsRaisedTo72AndEveryPageRendersOnceInOrder) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    // Widths 4 to 8 tell the pages apart in what the stub records.
    for (int i = 0; i < 5; ++i) project.pages.push_back(plain_page(4 + i, 3, "#FFFFFF"));
    // Pairs of the resolution asked for and the one used, on both sides of the limit and exactly
    // on it.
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
            // Five entries, one a page, which also shows that the raised value reaches the
            // renderer and not just the summary.
            EXPECT_EQ(stub.dpis, std::vector<std::uint32_t>(5, used));
            std::vector<double> widths = stub.widths;
            // Threads may finish in any order, so the recorded widths are sorted; equality then
            // means that no page was left out or rendered twice.
            std::sort(widths.begin(), widths.end());
            EXPECT_EQ(widths, (std::vector<double>{4, 5, 6, 7, 8}));
            // One renderer (with its fonts) per rendering thread, each made on
            // its own thread, never on the caller's.
            ASSERT_GE(stub.factory_threads.size(), 1u);
            EXPECT_LE(stub.factory_threads.size(), export_detail::kRenderThreads);
            // A set drops repeated ids, so equal sizes mean that no thread made a second renderer.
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
        // The same file name is used in two folders, so that both runs can be compared without one
        // overwriting the other.
        const fs::path a = dir / "ahead", b = dir / "inline";
        fs::create_directories(a);
        fs::create_directories(b);
        const char* name = as_pdf ? "doc.pdf" : "doc.png";
        auto second =
            export_with_renderer(project, {b / name, 72, as_pdf}, export_detail::default_page_renderer(), 0);
        ASSERT_TRUE(second) << second.error();
        // One thread only works ahead of the writing; three can also finish pages out of order,
        // which must not show in the files.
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
        // Each page is i points wider than the side, so the callback can work out the page number
        // from the width alone.
        for (int i = 0; i < 6; ++i) project.pages.push_back(plain_page(c.side + i, c.side, "#FFFFFF"));
        StubRenderer stub;
        stub.tiny = true;
        std::vector<std::string> early;
        stub.on_start = [&](const ComicPage& page) {
            const auto i = std::size_t(page.width - c.side);
            // The first pages have no page far enough ahead of them to wait for.
            if (i < c.lag) return;
            // Page i - lag must be on disk before page i may start.
            const fs::path written = dir / fmt::format("big-page-{}.png", i - c.lag + 1);
            if (!fs::exists(written))
                early.push_back(fmt::format("page {} before {}", i + 1, written.string()));
        };
        auto result = export_with_renderer(project, {dir / "big.png", 72, false}, stub.factory(), 3);
        ASSERT_TRUE(result) << result.error();
        // The text after the check is evaluated only when it fails, and then the list has a first
        // entry.
        EXPECT_TRUE(early.empty()) << early.front();
        // Removed so that files from this case cannot satisfy the existence check of the next one.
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
    // The project has three pages, so an export to taken.png meets this folder at its second page.
    fs::create_directories(dir / "taken-page-2.png");
    { std::ofstream(dir / "plain file") << "x"; }

    // The expected texts come from the error codes, so the test does not depend on how the system
    // words them.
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
        {"png onto a folder", dir / "taken.png", false, "Failed to save PNG: " + is_dir_text, folders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = export_project(project, {c.path, 72, c.as_pdf});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
        // For the PNG onto a folder this also means that page 1, whose own name was free, has not
        // been written.
        EXPECT_EQ(names_in(dir), c.left);
        EXPECT_TRUE(fs::is_directory(dir / "taken.pdf"));
        // A temporary file put inside the folder instead of beside it would be found here.
        EXPECT_TRUE(fs::is_empty(dir / "taken.pdf"));
    }
}

// Refusals come before the first page renders and before any file is made.
TEST(ExportFailure, RefusedRequestsRenderNothingAndTouchNoFile) {
    const fs::path dir = fresh_dir();
    fs::create_directories(dir / "taken.pdf");
    fs::create_directories(dir / "doc-page-2.png");
    // The link has to be followed for the refusal: its own name is not a folder, but what it leads
    // to is.
    fs::create_symlink("taken.pdf", dir / "link.pdf");
    { std::ofstream(dir / "older.pdf") << "older"; }
    const std::set<std::string> before = names_in(dir);
    const std::string is_dir_text = std::error_code(EISDIR, std::generic_category()).message();
    struct Case {
        const char* what;
        bool with_pages;
        fs::path path;
        bool as_pdf;
        std::string error;
    };
    const Case cases[] = {
        {"pdf of no pages", false, dir / "older.pdf", true, "the document has no pages"},
        {"png of no pages", false, dir / "new.png", false, "the document has no pages"},
        {"pdf onto a folder", true, dir / "taken.pdf", true, "Failed to write PDF: " + is_dir_text},
        {"pdf onto a link to a folder", true, dir / "link.pdf", true, "Failed to write PDF: " + is_dir_text},
        {"png whose second page is a folder", true, dir / "doc.png", false,
         "Failed to save PNG: " + is_dir_text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComicProject project;
        // Two pages are needed so that doc.png expands to doc-page-1.png and doc-page-2.png, the
        // second of which is a folder.
        if (c.with_pages) project.pages = {plain_page(20, 10, "#FFFFFF"), plain_page(30, 10, "#FFFFFF")};
        StubRenderer stub;
        auto result = export_with_renderer(project, {c.path, 72, c.as_pdf}, stub.factory(), 2);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
        // The stub records a width for each page it is given, so an empty list shows that the
        // request was refused before rendering began.
        EXPECT_TRUE(stub.widths.empty()) << "no page rendered";
        EXPECT_EQ(names_in(dir), before);
        // The request without pages names this existing file, which must not be emptied on the way
        // to the error.
        EXPECT_EQ(read_file(dir / "older.pdf"), "older");
    }
}

// A link at the target stays a link; the file it names gets the export.
TEST(ExportFailure, LinkedTargetsAreWrittenThrough) {
    const fs::path dir = fresh_dir();
    fs::create_directories(dir / "real");
    { std::ofstream(dir / "real" / "doc.pdf") << "older"; }
    fs::create_symlink("real/doc.pdf", dir / "doc.pdf");
    // A link to a file that does not exist yet; the export has to create the file where the link
    // points and not replace the link.
    fs::create_symlink(dir / "real" / "shot.png", dir / "shot.png");  // not there yet
    ComicProject project;
    project.pages = {plain_page(40, 30, "#FFFFFF")};
    ASSERT_TRUE(export_project(project, {dir / "doc.pdf", 72, true}));
    ASSERT_TRUE(export_project(project, {dir / "shot.png", 72, false}));
    EXPECT_TRUE(fs::is_symlink(dir / "doc.pdf"));
    EXPECT_TRUE(fs::is_symlink(dir / "shot.png"));
    EXPECT_TRUE(read_file(dir / "real" / "doc.pdf").starts_with("%PDF-1.7"));
    EXPECT_EQ(read_png(dir / "real" / "shot.png").width, 40u);
    // Lists the folder the links lead to, since a leftover temporary file could also lie there.
    EXPECT_EQ(names_in(dir / "real"), (std::set<std::string>{"doc.pdf", "shot.png"}));
}

TEST(ExportFailure, FolderWithoutWritePermission) {
    const fs::path dir = fresh_dir();
    const ComicProject project = small_project();
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Permission bits do not stop a privileged user, so the test asks the system whether writing
    // is really denied and checks the errors only then.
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
    // Restored on either outcome and before the skip below, so that the folder can be cleared
    // again later.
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

    // Both results are declared outside the block, so the files are checked once the limit no
    // longer applies.
    std::expected<ExportSummary, std::string> pdf, png;
    {
        const test_support::ScopedFileSizeLimit limit(4 * 1024);
        ASSERT_TRUE(limit.ok());
        pdf = export_project(project, {dir / "doc.pdf", 72, true});
        png = export_project(project, {dir / "doc.png", 72, false});
    }

    const std::string too_large = std::error_code(EFBIG, std::generic_category()).message();
    ASSERT_FALSE(pdf);
    // The message carries the system's reason for the failed write and not just the fact that it
    // failed.
    EXPECT_EQ(pdf.error(), "Failed to write PDF: " + too_large);
    ASSERT_FALSE(png);
    EXPECT_EQ(png.error(), "Failed to save PNG: " + too_large);
    EXPECT_EQ(read_file(dir / "doc.pdf"), "older");
    // Neither the first PNG page nor a temporary file may remain, and the older PDF still has its
    // content.
    EXPECT_EQ(names_in(dir), std::set<std::string>{"doc.pdf"});
}

TEST(ExportFailure, FailedRenderKeepsEarlierPngsAndNoPdf) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    // Widths 5 to 10; the stubs below fail at width 7, which is the third page.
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
        // PNG pages are files of their own, so the two finished before the failure stay; a PDF is
        // one file and is replaced as a whole or not at all.
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"doc.pdf", "doc-page-1.png", "doc-page-2.png"}));
        check_rendered(png_stub);
        // The next thread count must start without these files, or they could pass for its own
        // output.
        fs::remove(dir / "doc-page-1.png");
        fs::remove(dir / "doc-page-2.png");
    }
}

TEST(ExportFailure, PageTooLargeForARaster) {
    const fs::path dir = fresh_dir();
    ComicProject project;
    // The first page is an ordinary one of 612 x 792 pixels. The second would need a million
    // million pixels, so no raster can be made for it.
    project.pages = {plain_page(612, 792, "#FFFFFF"), plain_page(1e6, 1e6, "#FFFFFF")};
    for (const bool as_pdf : {true, false}) {
        auto result = export_project(project, {dir / (as_pdf ? "big.pdf" : "big.png"), 72, as_pdf});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "Pixmap alloc failed");
    }
    // The loop ran both formats: only the PNG of the first page remains, and the PDF left nothing.
    EXPECT_EQ(names_in(dir), std::set<std::string>{"big-page-1.png"});
}
