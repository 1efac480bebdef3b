// Project folders and archives made to hurt: pipes and devices where files
// belong, links out of the folder, sparse files, assets past the memory there
// is. Each opens or fails with its text, and whatever opens saves and opens
// again with nothing lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "address_space_limit.h"
#include "project/project_limits.h"
#include "project_documents.h"
#include "test_folder.h"
#include "vantrelo/json.h"
#include "vantrelo/project_file.h"
#include "zip_test_util.h"

namespace vantrelo {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedAddressSpaceLimit;
using ziptest::craft_archive;
using ziptest::write_file;

// A 64-bit constant, so that products such as 768 * kMiB are computed in 64 bits.
constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;

// A one-page document titled `title` whose image elements name these storage paths.
ComicProject document_naming(const std::string& title, const std::vector<std::string>& paths) {
    ComicProject p = test_support::document_with_paths(paths);
    p.title = title;
    return p;
}

std::string json_of(const ComicProject& p) {
    auto json = write_comic_project_json(p);
    EXPECT_TRUE(json) << json.error();
    return json.value_or("");
}

// Gives the JSON text that rows write as document.json. Elements follow the order of paths, which
// is what lets a check compare sizes by position.
std::string doc(const std::string& title, const std::vector<std::string>& paths = {}) {
    return json_of(document_naming(title, paths));
}

// A fatal assertion returns only from this helper, not from the lambda that called it. That is why
// run() asks for fatal failures after building a case.
void make_fifo(const fs::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

// Growing an empty file leaves a hole that reads as zeros, so on file systems with sparse files a
// size of many megabytes takes almost no disk space.
void make_sparse(const fs::path& path, std::uint64_t size) {
    write_file(path, std::string_view());
    fs::resize_file(path, size);
}

// A folder laid out like an archive, with its Assets and Recovery folders.
fs::path project_folder(const fs::path& root) {
    fs::create_directories(root / "p" / "Assets");
    fs::create_directories(root / "p" / "Recovery");
    return root / "p";
}

// Looks at the first page only, and gives 0 for an element without bytes, so a missing asset and
// an empty one look the same here.
std::vector<std::size_t> asset_sizes(const ComicProject& p) {
    std::vector<std::size_t> sizes;
    for (const ComicElement& e : p.pages[0].elements)
        sizes.push_back(e.imageBytes ? e.imageBytes->size() : 0);
    return sizes;
}

// Rows fill these fields by position, so their order is part of the table, and a row that sets a
// later field must also give the ones before it. Rows that expect an error pass nullptr for check,
// which is an empty function; run() returns before calling it.
struct HostileCase {
    const char* label;
    // Makes the files under the case's own folder; returns what to open, or
    // nothing when this system cannot make them.
    std::function<std::optional<fs::path>(const fs::path& root)> build;
    std::string error;  // the refusal's text; empty when the project opens
    // Does nothing by default, so a row that opens needs no check of its own. Calling an empty
    // std::function would throw.
    std::function<void(const ComicProject&)> check = [](const ComicProject&) {};
    std::uint64_t headroom = 768 * kMiB;  // address space granted above what is mapped
    std::uint64_t budget_floor = 0;       // the asset budget's floor for the open; 0 keeps it
    bool needs_limit = false;             // meaningful only where the address-space limit works
};

class HostileProjectTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = test_support::fresh_test_folder("project_hostile"); }
    void TearDown() override { fs::remove_all(dir_); }

    // Builds the case, opens it under the limits, then either compares the error and stops or
    // carries the project through a save and a second open. The order matters: files are made
    // before any limit applies, since some rows need far more memory to build than the open is
    // granted.
    void run(const HostileCase& c, const fs::path& root) {
        SCOPED_TRACE(c.label);
        if (c.needs_limit && !test_support::kAddressSpaceLimitWorks) return;
        fs::create_directories(root);
        const auto path = c.build(root);
        // Without this, a build whose helper failed would go on to open a half-made project and
        // add a misleading second failure.
        if (::testing::Test::HasFatalFailure()) return;
        if (!path) {
            std::cout << "[ skipped  ] " << c.label << ": cannot be made here\n";
            return;
        }
        // previous is declared after floor because its initialiser reads it. A floor of 0 leaves
        // the setting alone both here and in the destructor. The guard lives until run() returns,
        // so the second open has the same budget as the first.
        struct FloorGuard {
            std::uint64_t floor;
            std::uint64_t previous = floor ? detail::set_asset_budget_floor(floor) : 0;
            ~FloorGuard() {
                if (floor) detail::set_asset_budget_floor(previous);
            }
        } floor{c.budget_floor};
        // Starts as an error only so that it can be declared outside the limited block and
        // assigned within it.
        std::expected<ComicProject, std::string> loaded = std::unexpected(std::string());
        {
            // The limit covers the open alone. It is lifted before the assertions, whose messages
            // need memory of their own.
            const ScopedAddressSpaceLimit limit(c.headroom);
            loaded = load_project_file(*path);
        }
        if (!c.error.empty()) {
            ASSERT_FALSE(loaded) << "opened, expected: " << c.error;
            EXPECT_EQ(loaded.error(), c.error);
            return;
        }
        ASSERT_TRUE(loaded) << loaded.error();
        // A fatal assertion inside check returns only from check, so the save and second open
        // below still run.
        c.check(*loaded);

        // Nothing lost: the saved archive opens, within the same limits, to
        // the same elements and bytes, and what shared a buffer still does.
        const fs::path saved = root / "saved.vantrelo";
        std::expected<ComicProject, std::string> reopened = std::unexpected(std::string());
        {
            const ScopedAddressSpaceLimit limit(c.headroom);
            const auto written = save_project_file(*loaded, saved);
            // If this returns early, the destructor of limit still lifts the restriction, so the
            // remaining rows aren't affected.
            ASSERT_TRUE(written) << written.error();
            reopened = load_project_file(saved);
        }
        ASSERT_TRUE(reopened) << reopened.error();
        ASSERT_EQ(reopened->pages.size(), loaded->pages.size());
        for (std::size_t k = 0; k < loaded->pages.size(); ++k) {
            const auto& before = loaded->pages[k].elements;
            const auto& after = reopened->pages[k].elements;
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(after[i].id, before[i].id);
                // Compares the optional values, so an element that had no bytes must still have
                // none after the save.
                EXPECT_EQ(after[i].imageBytes, before[i].imageBytes) << "element " << i;
                // Compares each element with those before it: with six elements that is 15 pairs.
                // Equal content isn't enough here, since reading one buffer back as six would
                // multiply the memory the project takes.
                for (std::size_t j = 0; j < i; ++j) {
                    if (before[i].imageBytes && before[j].imageBytes &&
                        before[i].imageBytes->identity() == before[j].imageBytes->identity()) {
                        EXPECT_EQ(after[i].imageBytes->identity(), after[j].imageBytes->identity())
                            << "elements " << j << " and " << i << " share a buffer again";
                    }
                }
            }
        }
    }

    fs::path dir_;
};

TEST_F(HostileProjectTest, EachOpensOrFailsWithItsTextAndLosesNothingOnSave) {
    const std::string outside_link_text = "Missing document.json: Path leads outside the project folder";
    // Each row gives a label, a build step, the expected error and a check, then if needed the
    // headroom, the budget floor and the need for a working memory limit. Rows that open are also
    // saved and opened again by run().
    const HostileCase cases[] = {
        {"a pipe as document.json: the recovery copy serves",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             // Opening a pipe for reading normally waits until someone opens it for writing.
             // Nobody does here, so a loader that opened it plainly would hang the test instead of
             // failing it.
             make_fifo(p / "document.json");
             write_file(p / "Recovery" / "document.json", doc("Recovery"));
             return std::optional(p);
         },
         "", [](const ComicProject& p) { EXPECT_EQ(p.title, "Recovery"); }},
        {"pipes as both copies",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             make_fifo(p / "document.json");
             make_fifo(p / "Recovery" / "document.json");
             return std::optional(p);
         },
         "Missing document.json: Not a regular file"},
        {"a pipe as an asset is as a missing one",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             make_fifo(p / "Assets" / "pipe.image");
             write_file(p / "Assets" / "a.image", std::string_view("AAA"));
             // The pipe comes first, so the 3 bytes of the second asset also show that loading
             // went on after it.
             write_file(p / "document.json", doc("Pipe", {"Assets/pipe.image", "Assets/a.image"}));
             return std::optional(p);
         },
         "",
         [](const ComicProject& p) {
             EXPECT_EQ(asset_sizes(p), (std::vector<std::size_t>{0, 3}));
         }},
        {"a pipe as the project file",
         [](const fs::path& root) {
             // Here the pipe is the path being opened, not a file within a project, so the text
             // has another prefix and no other copy is tried.
             make_fifo(root / "pipe.vantrelo");
             return std::optional(root / "pipe.vantrelo");
         },
         "Cannot open project: Not a regular file"},
        {"character devices as both copies",
         [](const fs::path& root) -> std::optional<fs::path> {
             const fs::path p = project_folder(root);
             // Creating a device normally needs privileges. When mknod fails, the empty result
             // makes run() report the row as skipped. On Linux, device 1:5 is /dev/zero, whose
             // reads never reach an end, so reading until end of file would not finish.
             for (const fs::path& file : {p / "document.json", p / "Recovery" / "document.json"})
                 if (::mknod(file.c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0) return {};
             return p;
         },
         "Missing document.json: Not a regular file"},
        {"a character device as an asset",
         [](const fs::path& root) -> std::optional<fs::path> {
             const fs::path p = project_folder(root);
             if (::mknod((p / "Assets" / "zero.image").c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0)
                 return {};
             // The document itself is an ordinary file, so the open succeeds and only the element
             // that names the device is left without bytes.
             write_file(p / "document.json", doc("Device", {"Assets/zero.image"}));
             return p;
         },
         "", [](const ComicProject& p) { EXPECT_EQ(asset_sizes(p), std::vector<std::size_t>{0}); }},
        {"both copies links to the zero device",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             // These are links, not devices made in place, and the refusal is about where they
             // lead: the text speaks of the folder, not of the kind of file. No privileges are
             // needed to make them.
             fs::create_symlink("/dev/zero", p / "document.json");
             fs::create_symlink("/dev/zero", p / "Recovery" / "document.json");
             return std::optional(p);
         },
         outside_link_text},
        {"document.json a link out of the folder: the recovery copy serves",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             // The link's target is a valid document with a title of its own, so the check would
             // see "Elsewhere" if the link had been followed.
             write_file(root / "elsewhere.json", doc("Elsewhere"));
             fs::create_symlink(root / "elsewhere.json", p / "document.json");
             write_file(p / "Recovery" / "document.json", doc("Recovery"));
             return std::optional(p);
         },
         "", [](const ComicProject& p) { EXPECT_EQ(p.title, "Recovery"); }},
        {"the recovery copy a link out of the folder",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             write_file(root / "elsewhere.json", doc("Elsewhere"));
             // A relative target is resolved from the folder that holds the link, so from
             // p/Recovery this climbs two levels to the case's root. There is no document.json in
             // this case, so the reason in the text comes from the recovery copy although the text
             // names document.json.
             fs::create_symlink("../../elsewhere.json", p / "Recovery" / "document.json");
             return std::optional(p);
         },
         outside_link_text},
        {"document.json a link within the folder",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             write_file(p / "Recovery" / "document.json", doc("Linked"));
             // The counterpart to the refused links: a link is followed as long as its target
             // stays inside the project folder.
             fs::create_symlink("Recovery/document.json", p / "document.json");
             return std::optional(p);
         },
         "", [](const ComicProject& p) { EXPECT_EQ(p.title, "Linked"); }},
        {"one sparse file named by six elements, by two names, is read once",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             make_sparse(p / "Assets" / "big.image", 24 * kMiB);
             // A hard link is a second name for the same file, which no comparison of paths can
             // reveal. Counted once, the file takes 24 MiB of the 40 MiB budget; counted under
             // each name it would take 48 and the open would fail.
             fs::create_hard_link(p / "Assets" / "big.image", p / "Assets" / "same.image");
             // Besides the two names, the paths vary in spelling. No Assets/sub folder is created,
             // so the last path resolves only if its ".." is worked out without looking for that
             // folder on disk.
             write_file(p / "document.json",
                        doc("Shared", {"Assets/big.image", "Assets/big.image", "Assets/./big.image",
                                       "Assets/same.image", "Assets/same.image", "Assets/sub/../big.image"}));
             return std::optional(p);
         },
         "",
         [](const ComicProject& p) {
             const auto& elements = p.pages[0].elements;
             ASSERT_TRUE(elements[0].imageBytes);
             EXPECT_EQ(elements[0].imageBytes->size(), 24 * kMiB);
             for (const ComicElement& e : elements) {
                 ASSERT_TRUE(e.imageBytes);
                 // Equal bytes wouldn't be enough: all six elements must point at the very same
                 // buffer.
                 EXPECT_EQ(e.imageBytes->identity(), elements[0].imageBytes->identity()) << "one buffer";
             }
         },
         768 * kMiB, 40 * kMiB},
        {"sparse files past the budget",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             // Either file fits the 40 MiB budget alone, but together they need 48. The 41,943,040
             // in the expected text is 40 * 1,048,576.
             make_sparse(p / "Assets" / "a.image", 24 * kMiB);
             make_sparse(p / "Assets" / "b.image", 24 * kMiB);
             write_file(p / "document.json", doc("Sparse", {"Assets/a.image", "Assets/b.image"}));
             return std::optional(p);
         },
         "Cannot open project: the assets take more than 41943040 bytes", nullptr, 768 * kMiB, 40 * kMiB},
        {"a sparse asset past the memory there is",
         [](const fs::path& root) {
             const fs::path p = project_folder(root);
             // 256 MiB can't fit in the 64 MiB of address space granted, and the budget floor is
             // left alone, so it is memory that runs out here, not the budget. The failure must
             // come back as an error text and not as an exception.
             make_sparse(p / "Assets" / "a.image", 256 * kMiB);
             write_file(p / "document.json", doc("Memory", {"Assets/a.image"}));
             return std::optional(p);
         },
         "Cannot open project: out of memory", nullptr, 64 * kMiB, 0, true},
        {"an archive entry stating a size past the budget",
         [](const fs::path& root) {
             // The entry holds four bytes but states 100 MiB. The open is refused on the stated
             // size, which is over the 40 MiB budget though still under the limit for a single
             // entry.
             write_file(root / "p.vantrelo",
                        craft_archive({{"document.json", doc("Stated", {"Assets/a.image"})},
                                       {"Assets/a.image", "tiny", true, std::uint32_t(100 * kMiB)}}));
             return std::optional(root / "p.vantrelo");
         },
         "Cannot open project: the assets take more than 41943040 bytes", nullptr, 768 * kMiB, 40 * kMiB},
        {"an archive entry stating a size past the entry limit is as a broken one",
         [](const fs::path& root) {
             // 0xF0000000 is 4,026,531,840 bytes, past the limit for one entry. Such an entry is
             // left out and isn't counted against the budget, so the open succeeds and the 2 bytes
             // of the other asset arrive.
             write_file(root / "p.vantrelo",
                        craft_archive({{"document.json", doc("Stated", {"Assets/a.image", "Assets/b.image"})},
                                       {"Assets/a.image", "tiny", true, 0xF0000000u},
                                       {"Assets/b.image", "BB"}}));
             return std::optional(root / "p.vantrelo");
         },
         "",
         [](const ComicProject& p) {
             EXPECT_EQ(asset_sizes(p), (std::vector<std::size_t>{0, 2}));
         }},
        {"an archive entry unpacking past the memory there is",
         [](const fs::path& root) {
             // This entry really unpacks to 256 MiB of zeros, unlike the rows above that only
             // state a size. The string for it is built before the 64 MiB limit is set.
             write_file(root / "p.vantrelo",
                        craft_archive({{"document.json", doc("Memory", {"Assets/a.image"})},
                                       {"Assets/a.image", std::string(256 * kMiB, '\0')}}));
             return std::optional(root / "p.vantrelo");
         },
         "Cannot open project: out of memory", nullptr, 64 * kMiB, 0, true},
    };
    int n = 0;
    for (const HostileCase& c : cases) {
        const fs::path root = dir_ / std::to_string(n++);
        // A fatal failure returns only from run(), so the later rows still get their turn.
        run(c, root);
        // Removed after each row rather than at the end, so that the large files don't pile up.
        fs::remove_all(root);
    }
}

// A hand-edited document may give two elements one id; each must keep its own
// asset through a save, which names asset entries after the ids.
TEST_F(HostileProjectTest, RepeatedElementIdsGetFreshOnesAndKeepTheirAssets) {
    ComicProject project = document_naming("Twins", {"Assets/a.image", "Assets/b.image", "Assets/c.image"});
    auto& elements = project.pages[0].elements;
    // The first two elements now share an id within one page, and the third gets the same id on
    // another page below, so repeats must be found across the whole document.
    elements[1].id = elements[0].id;
    // Copies the page, then gives the copy its own id, so that only element ids collide.
    ComicPage second = project.pages[0];
    second.id = Uuid::new_v4();
    second.elements = {elements[2]};
    second.elements[0].id = elements[0].id;
    second.elements[0].imageStoragePath = "Assets/c.image";
    // The third element was copied to the second page above, so it can go from the first. Adding
    // the page comes last because push_back may move the pages and leave the elements reference
    // dangling.
    elements.pop_back();
    project.pages.push_back(second);
    const fs::path archive = dir_ / "twins.vantrelo";
    // The assets are 3, 2 and 1 bytes long, so a size alone tells which element received which
    // asset.
    write_file(archive, craft_archive({{"document.json", json_of(project)},
                                       {"Assets/a.image", "AAA"},
                                       {"Assets/b.image", "BB"},
                                       {"Assets/c.image", "C"}}));
    const fs::path folder = dir_ / "twins";
    fs::create_directories(folder / "Assets");
    write_file(folder / "document.json", json_of(project));
    write_file(folder / "Assets" / "a.image", std::string_view("AAA"));
    write_file(folder / "Assets" / "b.image", std::string_view("BB"));
    write_file(folder / "Assets" / "c.image", std::string_view("C"));

    // The same document is opened as an archive and as a folder, since both ways of loading must
    // replace repeated ids.
    for (const fs::path& source : {archive, folder}) {
        SCOPED_TRACE(source.filename().string());
        const auto loaded = load_project_file(source);
        ASSERT_TRUE(loaded) << loaded.error();
        // The first element in document order keeps its id. The other two must differ from it and
        // from each other, which the last comparison covers across the pages.
        const Uuid first = loaded->pages[0].elements[0].id;
        EXPECT_EQ(first, project.pages[0].elements[0].id) << "the first keeps its id";
        EXPECT_NE(loaded->pages[0].elements[1].id, first);
        EXPECT_NE(loaded->pages[1].elements[0].id, first);
        EXPECT_NE(loaded->pages[1].elements[0].id, loaded->pages[0].elements[1].id);

        const fs::path saved = dir_ / "saved.vantrelo";
        // With ids still repeated, all three assets would be saved under one entry name, and since
        // the later of two equal names wins on opening, the elements would end up with the same
        // bytes.
        ASSERT_TRUE(save_project_file(*loaded, saved));
        const auto reopened = load_project_file(saved);
        ASSERT_TRUE(reopened) << reopened.error();
        EXPECT_EQ(asset_sizes(*reopened), (std::vector<std::size_t>{3, 2}));
        // asset_sizes covers the first page only, so the element on the second page is checked by
        // itself.
        ASSERT_TRUE(reopened->pages[1].elements[0].imageBytes);
        EXPECT_EQ(reopened->pages[1].elements[0].imageBytes->size(), 1u);
    }
}

TEST_F(HostileProjectTest, SaveOntoALinkReplacesTheFileItNamesAndKeepsTheLink) {
    fs::create_directories(dir_ / "real");
    fs::create_directories(dir_ / "links");
    const fs::path real = dir_ / "real" / "story.vantrelo";
    ASSERT_TRUE(save_project_file(document_naming("First", {}), real));
    // Sets mode 0640 on the file before it is replaced through its links, so that the check
    // further down can tell whether a save carries the permissions over.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // This target is relative to the links folder, not to the working directory. The chain link
    // adds a second step to it, and the dangling one names a file that the save has to create.
    fs::create_symlink("../real/story.vantrelo", dir_ / "links" / "relative.vantrelo");
    fs::create_symlink(dir_ / "links" / "relative.vantrelo", dir_ / "chain.vantrelo");  // a link to a link
    fs::create_symlink(dir_ / "real" / "later.vantrelo", dir_ / "dangling.vantrelo");

    struct Case {
        fs::path link;
        fs::path file;
    };
    const Case cases[] = {
        {dir_ / "links" / "relative.vantrelo", real},
        {dir_ / "chain.vantrelo", real},
        {dir_ / "dangling.vantrelo", dir_ / "real" / "later.vantrelo"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.filename().string());
        // A new title in each round proves that this save wrote the file, which matters because
        // the first two links lead to the same one.
        const std::string title = "Saved " + std::to_string(n++);
        ASSERT_TRUE(save_project_file(document_naming(title, {}), c.link));
        EXPECT_TRUE(fs::is_symlink(c.link));
        // Opened by the target's own path, so a save that wrote a new file in place of the link
        // would be noticed.
        const auto through_file = load_project_file(c.file);
        ASSERT_TRUE(through_file) << through_file.error();
        EXPECT_EQ(through_file->title, title);
    }
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::string> names;
    // Looks in all three folders, since a temporary file could be left beside a link as well as
    // beside its target. Five names are expected: three links and two real files.
    for (const auto& folder : {dir_, dir_ / "real", dir_ / "links"})
        for (const auto& e : fs::directory_iterator(folder))
            if (!e.is_directory()) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"chain.vantrelo", "dangling.vantrelo", "later.vantrelo",
                                               "relative.vantrelo", "story.vantrelo"}))
        << "no temporary file left, no link replaced";

    // Each link names the other, so following them never arrives at a file and the system gives up
    // with the error expected below.
    fs::create_symlink("loop-b.vantrelo", dir_ / "loop-a.vantrelo");
    fs::create_symlink("loop-a.vantrelo", dir_ / "loop-b.vantrelo");
    const auto loop = save_project_file(document_naming("Loop", {}), dir_ / "loop-a.vantrelo");
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error(), "Failed to create file: Too many levels of symbolic links");
}

// A document whose text passes the reader's entry limit would save but never
// open again: refused before the earlier file is touched.
TEST_F(HostileProjectTest, DocumentPastTheEntryLimitIsRefusedAndTheEarlierFileKept) {
    const fs::path path = dir_ / "p.vantrelo";
    const ComicProject project = document_naming("Long", {"Assets/x.image", "Assets/y.image"});
    ASSERT_TRUE(save_project_file(project, path));
    // Reads the size of the first entry, document.json, from the saved archive. An archive without
    // entries gives 0, which the assertion below catches before the size is used as a limit.
    auto reader_size = [&] {
        const auto bytes = ziptest::read_file(path);
        const auto archive = ziptest::parse_archive(bytes);
        return archive.entries.empty() ? 0u : archive.entries[0].size;
    };
    const std::uint64_t size = reader_size();
    ASSERT_GT(size, 0u);
    const auto before = ziptest::read_file(path);

    struct LimitGuard {
        // The setter returns the limit it replaces, so calling it with 0 is how the guard learns
        // the earlier value. The call after the guard replaces that 0 before anything is saved.
        std::uint64_t previous = detail::set_max_document_bytes(0);
        ~LimitGuard() { detail::set_max_document_bytes(previous); }
    } guard;
    // One byte less than the document needs, so the same project that saved a moment ago is now
    // refused. The error still says 1 GiB, because its text doesn't follow the lowered limit.
    detail::set_max_document_bytes(size - 1);
    const auto refused = save_project_file(project, path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Zip write error: the document is larger than 1 GiB");
    EXPECT_EQ(ziptest::read_file(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "nothing left";

    // The limit is inclusive: with size - 1 allowed the save fails, and with size allowed it
    // succeeds.
    detail::set_max_document_bytes(size);
    EXPECT_TRUE(save_project_file(project, path)) << "a document of exactly the limit saves";
}

}  // namespace
}  // namespace vantrelo
