/*
 * Saves comic projects to disk, opens them again, and compares documents, raw archive bytes and
 * error texts. Some tests start from a project in memory, save it and inspect the zip directly, so
 * that a mistake shared by saver and loader still shows. Others write archives, plain JSON or
 * project folders by hand and only open them. The fixture gives each test its own folder and
 * deletes it afterwards, so no file passes from one test to the next. Limits lowered for a test
 * are held by scoped objects, which put them back even when an assertion leaves early.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "project/project_limits.h"
#include "project/zip_archive.h"
#include "project_documents.h"
#include "test_folder.h"
#include "vantrelo/embedded.h"
#include "vantrelo/json.h"
#include "vantrelo/project_file.h"
#include "vantrelo/sample.h"
#include "zip_test_util.h"

namespace vantrelo {
namespace {

namespace fs = std::filesystem;
using test_support::document_with_paths;
using ziptest::CraftedEntry;
using ziptest::random_bytes;

// gtest builds a new fixture object for each test and runs TearDown even after a fatal assertion
// has returned from the body, so half-finished files go too.
class ProjectFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = test_support::fresh_test_folder("project_file"); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

std::vector<std::uint8_t> bytes_of(std::string_view s) {
    return {s.begin(), s.end()};
}

// A failed write is recorded as a test failure but doesn't stop the caller: value_or then hands
// back an empty string, where dereferencing the result would be undefined.
std::string json_of(const ComicProject& p) {
    auto json = write_comic_project_json(p);
    EXPECT_TRUE(json) << json.error();
    return json.value_or("");
}

// Two pages: a panel with a photo and a plain caption that still names an old
// asset, then a sticker with SVG bytes.
struct TwoPageProject {
    // Members are initialised in this order before the constructor body runs, so photo and svg
    // already hold their bytes when the body builds the elements from them.
    ComicProject project;
    std::vector<std::uint8_t> photo = random_bytes(50'000, 7);
    std::vector<std::uint8_t> svg =
        bytes_of("<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=\"4\"/></svg>");

    TwoPageProject() {
        project = sample_project();
        project.formatVersion = 1;
        project.title = "Two pages";
        project.pages = {new_page(1), new_page(2)};
        ComicElement panel = new_element(ElementKind::Panel, 100, 100);
        attach_element_photo(panel, photo);
        ComicElement caption = new_element(ElementKind::Caption, 200, 200);
        // This element has a path but no bytes. Saving must drop the path, since no asset entry
        // will exist for it to name.
        caption.imageStoragePath = "Assets/stale.image";
        ComicElement sticker = new_element(ElementKind::Sticker, 300, 300);
        sticker.imageBytes = SharedBytes(svg);
        project.pages[0].elements = {panel, caption};
        project.pages[1].elements = {sticker};
    }
    const ComicElement& panel() const { return project.pages[0].elements[0]; }
    const ComicElement& caption() const { return project.pages[0].elements[1]; }
    const ComicElement& sticker() const { return project.pages[1].elements[0]; }
    // Rebuilds the name the saver is expected to give an element's asset. It depends on the
    // element's id alone, so it can be worked out before the save.
    std::string asset_name(const ComicElement& e) const { return "Assets/" + e.id.to_string() + ".image"; }
};

// zip_discard closes the archive without writing anything back, which suits a check that only
// reads. unique_ptr doesn't call the deleter on null, so a failed open needs no extra care.
struct ZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};

TEST_F(ProjectFileTest, SavesFourEntriesInOrderAndTheCallersDocumentStaysAsItWas) {
    const TwoPageProject two;
    // A separate copy taken before the save. The written document gets a new format version and
    // new paths, and the comparison below shows that none of this reaches the caller's project.
    const ComicProject before = two.project;
    const fs::path path = dir_ / "two.vantrelo";
    ASSERT_TRUE(save_project_file(two.project, path));
    EXPECT_EQ(two.project, before);

    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(path.c_str(), ZIP_RDONLY, &code));
    ASSERT_TRUE(za);
    // The caption has no bytes and so gets no entry: two JSON copies plus the panel's and the
    // sticker's assets make four. Assets follow the order of pages and elements.
    const std::vector<std::string> names = {"document.json", "Recovery/document.json",
                                            two.asset_name(two.panel()), two.asset_name(two.sticker())};
    // The count must stop the test when it is wrong, because the loop below indexes both the
    // archive and names from 0 to 3.
    ASSERT_EQ(zip_get_num_entries(za.get(), 0), 4);
    std::vector<std::vector<std::uint8_t>> contents;
    for (zip_uint64_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The raw flag returns the name as it is stored, without libzip guessing or converting its
        // encoding.
        EXPECT_EQ(zip_get_name(za.get(), i, ZIP_FL_ENC_RAW), names[i]);
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(za.get(), i, 0, &st), 0);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        ASSERT_EQ(zip_file_get_external_attributes(za.get(), i, 0, &opsys, &attributes), 0);
        EXPECT_EQ(opsys, ZIP_OPSYS_UNIX);
        // For entries marked as Unix, the upper 16 bits of the external attributes hold the file
        // mode. Octal 0100644 is a regular file that its owner can read and write and others can
        // read.
        EXPECT_EQ(attributes >> 16, 0100644u);
        std::vector<std::uint8_t> data(st.size);
        zip_file_t* f = zip_fopen_index(za.get(), i, 0);
        ASSERT_TRUE(f);
        // The buffer has the size the entry states, so a short read or an error, which returns -1,
        // fails the comparison.
        EXPECT_EQ(zip_fread(f, data.data(), data.size()), zip_int64_t(data.size()));
        zip_fclose(f);
        contents.push_back(std::move(data));
    }
    // The timestamps are read from the raw bytes. A DOS date packs the day in the low 5 bits, the
    // month in the next 4 and the years since 1980 above them, so 0x21 is 32 + 1: month 1, day 1,
    // 1980. A fixed stamp is needed for two saves of one project to match byte for byte.
    for (const auto& e : ziptest::parse_archive(ziptest::read_file(path)).entries) {
        EXPECT_EQ(e.dos_date, 0x21) << e.name;
        EXPECT_EQ(e.dos_time, 0) << e.name;
    }
    EXPECT_EQ(contents[0], contents[1]) << "the recovery copy is byte-identical";
    EXPECT_EQ(contents[2], two.photo);
    EXPECT_EQ(contents[3], two.svg);

    // The entry is parsed directly instead of through load_project_file, so these checks see what
    // was written and not what opening might have adjusted. The view borrows from contents[0],
    // which must outlive it.
    const std::string_view json(reinterpret_cast<const char*>(contents[0].data()), contents[0].size());
    auto written = parse_project_json(json);
    ASSERT_TRUE(written) << written.error();
    // The project went in with version 1, so the saver itself must have set 2.
    EXPECT_EQ(written->formatVersion, 2u);
    EXPECT_EQ(written->pages[0].elements[0].imageStoragePath, names[2]);
    EXPECT_FALSE(written->pages[0].elements[1].imageStoragePath) << "a stale path goes";
    EXPECT_EQ(written->pages[1].elements[0].imageStoragePath, names[3]);
    // A search of the raw text also finds the old path in a place that the parser would ignore.
    EXPECT_EQ(json.find("stale"), std::string_view::npos);
}

TEST_F(ProjectFileTest, RoundTripRestoresTheBytes) {
    const TwoPageProject two;
    const fs::path path = dir_ / "two.vantrelo";
    ASSERT_TRUE(save_project_file(two.project, path));
    auto loaded = load_project_file(path);
    ASSERT_TRUE(loaded) << loaded.error();

    // The expected result is the caller's project plus the changes that saving makes: the version
    // becomes 2, elements with bytes get their asset paths, and the caption loses its stale one.
    ComicProject expected = two.project;
    expected.formatVersion = 2;
    expected.pages[0].elements[0].imageStoragePath = two.asset_name(two.panel());
    expected.pages[0].elements[1].imageStoragePath.reset();
    expected.pages[1].elements[0].imageStoragePath = two.asset_name(two.sticker());
    EXPECT_EQ(*loaded, expected);
}

TEST_F(ProjectFileTest, SampleProjectSavesItsFourPhotosAndOpensEqual) {
    const ComicProject sample = sample_project();
    const fs::path path = dir_ / "sample.vantrelo";
    ASSERT_TRUE(save_project_file(sample, path));

    auto reader = zip_archive::Reader::open(path);
    ASSERT_TRUE(reader) << reader.error();
    // The four panels' assets come after the two JSON copies, hence i + 2 below. For i = 0 that is
    // entry 2, which must hold the photo numbered 1.
    ASSERT_EQ(reader->entry_count(), 6u) << "two JSON copies and one asset per panel, none for the rest";
    for (std::uint64_t i = 0; i < 4; ++i) {
        const ComicElement& panel = sample.pages[0].elements[i];
        EXPECT_EQ(reader->raw_name(i + 2), "Assets/" + panel.id.to_string() + ".image");
        const auto stored = embedded_file("photos/rooftop-express-" + std::to_string(i + 1) + ".webp");
        // A failed read turns into an empty vector and shows up as a mismatch with the embedded
        // photo.
        EXPECT_EQ(reader->read_index(i + 2).value_or(std::vector<std::uint8_t>{}),
                  std::vector<std::uint8_t>(stored.begin(), stored.end()));
    }

    auto loaded = load_project_file(path);
    ASSERT_TRUE(loaded) << loaded.error();
    // Only the paths are adjusted here, not the version, so the sample must already carry the
    // version that saving writes.
    ComicProject expected = sample;
    for (auto& e : expected.pages[0].elements)
        if (e.imageBytes) e.imageStoragePath = "Assets/" + e.id.to_string() + ".image";
    EXPECT_EQ(*loaded, expected);
}

TEST_F(ProjectFileTest, SavingTwiceWritesTheSameBytes) {
    const TwoPageProject two;
    ASSERT_TRUE(save_project_file(two.project, dir_ / "a.vantrelo"));
    ASSERT_TRUE(save_project_file(two.project, dir_ / "b.vantrelo"));
    // Comparing whole files also covers headers and entry order, so a clock reading or an unstable
    // order anywhere in the saver would show.
    EXPECT_EQ(ziptest::read_file(dir_ / "a.vantrelo"), ziptest::read_file(dir_ / "b.vantrelo"));
}

using test_support::ScopedFileSizeLimit;

TEST_F(ProjectFileTest, FailedSavesKeepTheEarlierFile) {
    const fs::path path = dir_ / "p.vantrelo";
    TwoPageProject small;
    // One page without elements leaves only the two JSON entries, so this file stays small and
    // differs clearly from the sample project that the next save tries to put in its place.
    small.project.pages.resize(1);
    small.project.pages[0].elements.clear();
    ASSERT_TRUE(save_project_file(small.project, path));
    const auto before = ziptest::read_file(path);

    // The disk fills up part-way through the photos.
    std::expected<void, std::string> full;
    {
        // The limit ends with this block, so the comparisons below run without it, while full is
        // declared outside to keep the result. The sample's photos need more than these 65,536
        // bytes, and the write error surfaces when the zip is finalized.
        ScopedFileSizeLimit limit(64 * 1024);
        full = save_project_file(sample_project(), path);
    }
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error(), "Zip finalize error: Write error: File too large");
    EXPECT_EQ(ziptest::read_file(path), before);

    // A number the JSON form can't hold stops the save before any file is touched.
    ComicProject broken = small.project;
    // JSON has no way to write NaN, so the serializer refuses it and the save ends with that
    // reason appended to its own prefix.
    broken.pages[0].width = std::nan("");
    const auto unwritable = save_project_file(broken, path);
    ASSERT_FALSE(unwritable);
    EXPECT_TRUE(unwritable.error().starts_with("Failed to serialize document.json: ")) << unwritable.error();
    EXPECT_EQ(ziptest::read_file(path), before);

    // Saving doesn't create parent folders. The count below would be 2 if it had made this one or
    // left a temporary file beside p.vantrelo.
    const auto no_folder = save_project_file(small.project, dir_ / "missing" / "p.vantrelo");
    ASSERT_FALSE(no_folder);
    EXPECT_EQ(no_folder.error(), "Failed to create file: No such file or directory");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "nothing left behind";
}

// What a file holds, and what opening it gives: a title or an error.
struct OpenCase {
    // Lets a row in the table stop early: three arguments describe a successful open, four an
    // exact error, and a fifth of false says that only the start of the error is fixed. An empty
    // title is what marks a row as a failure.
    OpenCase(const char* label_, std::string bytes_, std::string title_, std::string error_ = {},
             bool exact_ = true)
        : label(label_),
          bytes(std::move(bytes_)),
          title(std::move(title_)),
          error(std::move(error_)),
          exact(exact_) {}
    const char* label;
    std::string bytes;
    std::string title;  // set when the open succeeds
    std::string error;  // otherwise the error, or its start when not `exact`
    bool exact;
};

TEST_F(ProjectFileTest, OpenOutcomes) {
    ComicProject main_copy = sample_project();
    main_copy.pages[0].elements.clear();
    // The two copies differ only in their titles, so the title of the loaded project tells which
    // one was used.
    main_copy.title = "Main";
    ComicProject recovery_copy = main_copy;
    recovery_copy.title = "Recovery";
    const std::string main_json = json_of(main_copy), recovery_json = json_of(recovery_copy);
    const std::string broken_json = "{\"title\": ";
    using ziptest::craft_archive;

    // The recovery copy serves when the main copy is absent or states a size past the limit:
    // 0x80000000 is 2,147,483,648 bytes, against 1,073,741,824 allowed. A main copy that can be
    // read but not parsed is an error instead, with no fallback. When both fail to read, the text
    // names the recovery copy, the last one tried. Content that doesn't start like a zip, down to
    // a single byte or none at all, is taken as plain JSON.
    const OpenCase cases[] = {
        {"archive", craft_archive({{"document.json", main_json}, {"Recovery/document.json", recovery_json}}),
         "Main"},
        {"only the recovery copy", craft_archive({{"Recovery/document.json", recovery_json}}), "Recovery"},
        {"broken main copy",
         craft_archive({{"document.json", broken_json}, {"Recovery/document.json", recovery_json}}), "",
         "Corrupt document.json: ", false},
        {"neither copy", craft_archive({{"Assets/x.image", "x"}}), "",
         "Missing Recovery/document.json: No such file"},
        {"main copy declares 2 GiB",
         craft_archive(
             {{"document.json", main_json, true, 0x80000000u}, {"Recovery/document.json", recovery_json}}),
         "Recovery"},
        {"recovery copy declares 2 GiB",
         craft_archive({{"Recovery/document.json", recovery_json, true, 0x80000000u}}), "",
         "Read Recovery/document.json error: Entry is larger than 1073741824 bytes"},
        {"PK but not an archive", "PK\x03\x04 garbage, not a zip", "",
         "Invalid zip archive: Not a zip archive"},
        {"plain JSON", main_json, "Main"},
        {"one byte", "P", "", "Invalid document JSON: ", false},
        {"empty file", "", "", "Invalid document JSON: ", false},
        {"broken JSON", broken_json, "", "Invalid document JSON: ", false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path path = dir_ / "case.vantrelo";
        ziptest::write_file(path, c.bytes);
        const auto loaded = load_project_file(path);
        if (!c.title.empty()) {
            ASSERT_TRUE(loaded) << loaded.error();
            EXPECT_EQ(loaded->title, c.title);
        } else if (c.exact) {
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.error(), c.error);
        } else {
            ASSERT_FALSE(loaded);
            EXPECT_TRUE(loaded.error().starts_with(c.error)) << loaded.error();
            EXPECT_GT(loaded.error().size(), c.error.size()) << "the reason follows";
        }
    }
    // Checked apart from the table, because every row there writes a file first.
    const auto absent = load_project_file(dir_ / "absent.vantrelo");
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error(), "Cannot open project: No such file or directory");
}

// Gives one string per element of the first page, in order, so that results line up with the list
// of paths. An element without bytes gives an empty string, the same as an empty asset would.
std::vector<std::string> restored(const ComicProject& p) {
    std::vector<std::string> out;
    for (const ComicElement& e : p.pages[0].elements) {
        // Because one arm is a fresh vector, the conditional yields a temporary, which the const
        // reference keeps alive to the end of the loop body.
        const auto& b = e.imageBytes ? e.imageBytes->bytes() : std::vector<std::uint8_t>{};
        out.emplace_back(b.begin(), b.end());
    }
    return out;
}

TEST_F(ProjectFileTest, ArchiveAssetsMatchOnTheLastPathComponent) {
    const ComicProject doc = document_with_paths({
        "Assets/deeper.image",    // only found one folder further down
        "Assets/twice.image",     // two entries: the later wins
        "Assets/\xc3\xa9.image",  // the same name in the old DOS code page doesn't count
        "Assets/huge.image",      // declared past the limit: skipped
        "Assets/absent.image",    // no entry at all
        "plain.image",            // no "/" at all: the whole path is the key
    });
    const fs::path path = dir_ / "assets.vantrelo";
    // Entries under Assets/ are keyed by what follows their last slash, so Assets/sub/deeper.image
    // answers to Assets/deeper.image, and of the two twice.image entries the second replaces the
    // first. Other/absent.image has a fitting last part but lies outside Assets/ and doesn't
    // count. The huge entry states 4,026,531,840 bytes and is left out without failing the open.
    ziptest::write_file(path, ziptest::craft_archive({
                                  {"document.json", json_of(doc)},
                                  {"Assets/sub/deeper.image", "deep"},
                                  {"Assets/twice.image", "first"},
                                  {"Assets/again/twice.image", "second"},
                                  {"Assets/\x82.image", "cp437"},
                                  {"Assets/huge.image", "tiny", true, 0xF0000000u},
                                  {"Assets/plain.image", "plain"},
                                  {"Other/absent.image", "not an asset"},
                              }));
    const auto loaded = load_project_file(path);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(restored(*loaded), (std::vector<std::string>{"deep", "second", "", "", "", "plain"}));
    // This covers the elements that got no bytes too: a path with no match is kept, not cleared.
    for (std::size_t i = 0; i < doc.pages[0].elements.size(); ++i)
        EXPECT_EQ(loaded->pages[0].elements[i].imageStoragePath, doc.pages[0].elements[i].imageStoragePath)
            << "paths stay as read";
}

// Lowers the asset budget's floor for one test.
struct BudgetFloor {
    // The setter returns the floor it replaces, and the destructor hands that back. Copying is
    // deleted because a copy would restore the floor a second time, possibly over a later change.
    explicit BudgetFloor(std::uint64_t bytes) : previous(detail::set_asset_budget_floor(bytes)) {}
    ~BudgetFloor() { detail::set_asset_budget_floor(previous); }
    BudgetFloor(const BudgetFloor&) = delete;
    BudgetFloor& operator=(const BudgetFloor&) = delete;
    std::uint64_t previous;
};

// A small archive of highly compressed entries must not unpack to gigabytes;
// leaving the entries past the budget out would lose them on the next save,
// so the open fails.
TEST_F(ProjectFileTest, ArchiveAssetsPastTheUnpackBudgetFailTheOpen) {
    ComicProject project = sample_project();
    project.pages = {new_page(1)};
    for (int i = 0; i < 3; ++i) {
        ComicElement panel = new_element(ElementKind::Panel, 100, 100);
        // Each panel is 614,400 bytes filled with its own number, so no two assets are alike. One
        // fits in 1,048,576 bytes, while two already come to 1,228,800.
        panel.imageBytes = SharedBytes(std::vector<std::uint8_t>(600 * 1024, std::uint8_t(i)));
        project.pages[0].elements.push_back(panel);
    }
    const fs::path path = dir_ / "budget.vantrelo";
    ASSERT_TRUE(save_project_file(project, path));
    // The archive must stay under 32,768 bytes, as 32 times that is 1 MiB, the floor set below.
    // The expected error names exactly that floor as the budget.
    ASSERT_LT(fs::file_size(path) * 32, std::uint64_t(1) << 20) << "zeros compress well";
    {
        const BudgetFloor floor(1 << 20);
        const auto loaded = load_project_file(path);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), "Cannot open project: the assets take more than 1048576 bytes");
    }
    // The floor is back by now, so the same file opens and all three assets are there. The earlier
    // refusal therefore came from the budget and not from a damaged archive.
    const auto whole = load_project_file(path);
    ASSERT_TRUE(whole) << whole.error();
    for (const ComicElement& e : whole->pages[0].elements) EXPECT_TRUE(e.imageBytes);
}

TEST_F(ProjectFileTest, PlainJsonKeepsPathsAndRestoresNoBytes) {
    fs::create_directories(dir_ / "Assets");
    // The file lies exactly where the document's path points, so the equality below would fail if
    // opening plain JSON picked up neighbouring files.
    ziptest::write_file(dir_ / "Assets" / "a.image", std::string_view("bytes beside the file"));
    const ComicProject doc = document_with_paths({"Assets/a.image"});
    ziptest::write_file(dir_ / "doc.json", json_of(doc));
    const auto loaded = load_project_file(dir_ / "doc.json");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(*loaded, doc);
}

TEST_F(ProjectFileTest, FolderReadsOnlyFilesInsideIt) {
    const fs::path folder = dir_ / "project";
    fs::create_directories(folder / "Assets" / "sub");
    ziptest::write_file(dir_ / "secret", std::string_view("secret"));
    ziptest::write_file(folder / "Assets" / "a.image", std::string_view("a"));
    ziptest::write_file(folder / "Assets" / "sub" / "b.image", std::string_view("b"));
    // The link's own name is inside the project folder but its target isn't, so checking the text
    // of the path alone would let it through.
    fs::create_symlink(dir_ / "secret", folder / "Assets" / "link.image");
    // The first two paths stay inside the folder and load. The rest are absent, climb out with
    // "..", are absolute, or pass through the link. Each of those leaves its element without bytes
    // and doesn't fail the open; had one been followed, its content would appear in the list
    // below.
    const ComicProject doc = document_with_paths({
        "Assets/a.image",
        "Assets/sub/b.image",
        "Assets/missing.image",
        "../secret",
        "Assets/../../secret",
        (dir_ / "secret").string(),
        "Assets/link.image",
    });
    ziptest::write_file(folder / "document.json", json_of(doc));
    const auto loaded = load_project_file(folder);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(restored(*loaded), (std::vector<std::string>{"a", "b", "", "", "", "", ""}));
    for (std::size_t i = 0; i < doc.pages[0].elements.size(); ++i)
        EXPECT_EQ(loaded->pages[0].elements[i].imageStoragePath, doc.pages[0].elements[i].imageStoragePath);
}

TEST_F(ProjectFileTest, FolderOutcomes) {
    ComicProject main_copy = document_with_paths({});
    main_copy.title = "Main";
    ComicProject recovery_copy = main_copy;
    recovery_copy.title = "Recovery";
    // nullopt means that the file isn't created at all, which differs from a file with broken
    // content.
    struct Case {
        const char* label;
        std::optional<std::string> main, recovery;
        std::string title, error;
    };
    // Folders follow the archive's rule: a main copy that is absent falls back to the recovery
    // copy, while one that doesn't parse fails the open. With neither present, the text here names
    // document.json, not the recovery copy as it does for an archive.
    const Case cases[] = {
        {"both", json_of(main_copy), json_of(recovery_copy), "Main", ""},
        {"only recovery", std::nullopt, json_of(recovery_copy), "Recovery", ""},
        {"broken main", "[", json_of(recovery_copy), "", "Corrupt document.json: "},
        {"neither", std::nullopt, std::nullopt, "", "Missing document.json: No such file or directory"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A folder of its own for each row, so that a recovery copy written for one can't serve
        // another.
        const fs::path folder = dir_ / std::to_string(n++);
        fs::create_directories(folder / "Recovery");
        if (c.main) ziptest::write_file(folder / "document.json", *c.main);
        if (c.recovery) ziptest::write_file(folder / "Recovery" / "document.json", *c.recovery);
        const auto loaded = load_project_file(folder);
        if (!c.title.empty()) {
            ASSERT_TRUE(loaded) << loaded.error();
            EXPECT_EQ(loaded->title, c.title);
        } else {
            ASSERT_FALSE(loaded);
            EXPECT_TRUE(loaded.error().starts_with(c.error)) << loaded.error();
        }
    }
}

}  // namespace
}  // namespace vantrelo
