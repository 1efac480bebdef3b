/*
 * Exercises the archive writer and reader against real files in a folder made for each test. The
 * write tests pass entries to write_archive_file and inspect the raw headers through the ziptest
 * helpers, so the writer is not judged by the project's own reader alone. The read tests open
 * written or hand-built archives with Reader and compare bytes and exact error texts. A replaced
 * global operator new feeds two atomics that one test switches on around a single read. Some tests
 * change process-wide state, such as TZ or the umask, so tests must not run side by side in one
 * process.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "project/stored_paths.h"
#include "project/zip_archive.h"
#include "test_folder.h"
#include "zip_test_util.h"

// Records the largest single allocation while a test watches, to show that a
// size declared in a header is never allocated up front.
namespace {
// Off by default, so allocations made by gtest and by the other tests are not recorded.
std::atomic<bool> g_watch_allocations{false};
// Holds the biggest single request in bytes, not a sum, so many small allocations leave it low.
std::atomic<std::size_t> g_largest_allocation{0};
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Replaces the allocation function for the whole test program, so allocations inside the tested
// code are seen too. The default new[] calls this one and is covered as well; direct malloc calls
// are not.
void* operator new(std::size_t size) {
    if (g_watch_allocations.load(std::memory_order_relaxed) && size > g_largest_allocation.load())
        g_largest_allocation = size;
    // malloc(0) may return null, which would be taken for a failure here, while operator new must
    // give a non-null pointer even for size 0.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both delete forms must return it with free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace vantrelo {
namespace {

namespace fs = std::filesystem;
using zip_archive::EntryToWrite;
using zip_archive::Reader;
using ziptest::random_bytes;

// A fresh empty folder per test, removed afterwards.
class ZipArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = test_support::fresh_test_folder("zip_archive"); }
    void TearDown() override {
        std::error_code ignored;
        // One test takes write permission away from the folder, and remove_all cannot delete
        // entries without it. The error_code overloads keep a failed cleanup from throwing out of
        // TearDown.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }
    // Directory order is unspecified, so the names are sorted to allow comparison with a fixed
    // list.
    std::vector<fs::path> listing() const {
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

// The span points into the caller's text without copying, so that text must outlive it.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Owns the payloads that entries() refers to through spans, so the object must stay alive while
// its entries are in use.
struct FourEntries {
    std::string json = "{\n  \"title\" : \"x\"\n}";
    // 70,000 random bytes hardly shrink under deflate, so an archive with this entry outgrows the
    // 16,384-byte limit of the full-disk test.
    std::vector<std::uint8_t> photo = random_bytes(70'000, 1);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    std::vector<EntryToWrite> entries() const {
        return {{"document.json", bytes_of(json)},
                {"Recovery/document.json", bytes_of(json)},
                {"Assets/11111111-2222-4333-8444-555555555555.image", photo},
                {"Assets/aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee.image", bytes_of(svg)}};
    }
};

// Sets TZ for one scope: the entry times must not depend on the local zone.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* tz) {
        // The value is copied because a later setenv may invalidate the pointer from getenv. An
        // empty old_ records that TZ was not set at all, and the destructor then removes the
        // variable again.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    std::optional<std::string> old_;
};

TEST_F(ZipArchiveTest, WritesEntriesInOrderWithFixedTimeModeAndDeflate) {
    const FourEntries four;
    // A conversion through local time would show up as a shifted date or time in the zones away
    // from UTC.
    for (const char* tz :
         {"UTC", "America/Sao_Paulo", "Asia/Kolkata", "Pacific/Kiritimati", "America/Havana"}) {
        SCOPED_TRACE(tz);
        ScopedTimeZone zone(tz);
        const fs::path target = dir_ / "four.vantrelo";
        ASSERT_TRUE(zip_archive::write_archive_file(target, four.entries()));

        const auto file = ziptest::read_file(target);
        const auto raw = ziptest::parse_archive(file);
        ASSERT_EQ(raw.error, "");
        EXPECT_FALSE(raw.zip64_end_record);
        ASSERT_EQ(raw.entries.size(), 4u);
        const auto wanted = four.entries();
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // ZIP describes an entry twice, in the central directory and in the local header
            // before its data. The local_ fields are checked too, because a reader may rely on
            // either copy.
            const auto& e = raw.entries[i];
            EXPECT_EQ(e.name, wanted[i].name);
            EXPECT_EQ(e.local_name, wanted[i].name);
            EXPECT_EQ(e.method, 8);
            EXPECT_EQ(e.local_method, 8);
            // A DOS date packs years since 1980 from bit 9, the month from bit 5 and the day from
            // bit 0, so 0x21 = 32 + 1 is year 0, month 1, day 1.
            EXPECT_EQ(e.dos_date, 0x21) << "1980-01-01";
            EXPECT_EQ(e.dos_time, 0) << "00:00:00";
            EXPECT_EQ(e.local_date, 0x21);
            EXPECT_EQ(e.local_time, 0);
            // The high byte names the host system. Only with the Unix value 3 do the upper 16 bits
            // of the attributes read as a mode, here a regular file with 0644.
            EXPECT_EQ(e.version_made_by >> 8, 3) << "Unix attributes";
            EXPECT_EQ(e.external_attributes >> 16, 0100644u);
            EXPECT_EQ(e.size, wanted[i].bytes.size());
            EXPECT_EQ(e.flags & 0x08, 0) << "sizes in the local header, no data descriptor";
            EXPECT_EQ(e.local_size, e.size);
            EXPECT_EQ(e.local_compressed_size, e.compressed_size);
            EXPECT_EQ(e.local_crc, e.crc);
            const auto data = ziptest::inflate_entry(file, e);
            EXPECT_EQ(data, std::vector<std::uint8_t>(wanted[i].bytes.begin(), wanted[i].bytes.end()));
            // ZIP stores the checksum of the uncompressed bytes, so it is computed from the
            // inflated data.
            EXPECT_EQ(e.crc, crc32(0, data.data(), uInt(data.size())));
            for (std::uint16_t id : e.extra_ids) EXPECT_NE(id, 0x0001) << "no ZIP64 extra field";
        }
    }
}

TEST_F(ZipArchiveTest, ReadsBackWhatItWroteAndSavesAreByteIdentical) {
    const FourEntries four;
    const fs::path a = dir_ / "a.vantrelo", b = dir_ / "b.vantrelo";
    ASSERT_TRUE(zip_archive::write_archive_file(a, four.entries()));
    ASSERT_TRUE(zip_archive::write_archive_file(b, four.entries()));
    EXPECT_EQ(ziptest::read_file(a), ziptest::read_file(b));
    // Writing over an existing archive replaces it whole.
    ASSERT_TRUE(zip_archive::write_archive_file(
        a, std::vector<EntryToWrite>{{"only", bytes_of("x")}, {"empty", {}}}));
    // The second write has two entries where the first had four, so a count of 2 shows that
    // nothing was appended or left behind.
    EXPECT_EQ(ziptest::parse_archive(ziptest::read_file(a)).entries.size(), 2u);
    // The fallback {1} differs from the expected empty vector, so a failed read cannot pass as an
    // empty entry.
    EXPECT_EQ(read_zip_entry(*Reader::open(a), "empty").value_or(std::vector<std::uint8_t>{1}),
              std::vector<std::uint8_t>{});
    EXPECT_EQ(listing(), (std::vector<fs::path>{"a.vantrelo", "b.vantrelo"})) << "no temporary files left";

    // Reads b, because a now holds only the two small entries.
    auto reader = Reader::open(b);
    ASSERT_TRUE(reader) << reader.error();
    ASSERT_EQ(reader->entry_count(), 4u);
    for (const EntryToWrite& e : four.entries()) {
        auto got = read_zip_entry(*reader, e.name);
        ASSERT_TRUE(got) << got.error();
        EXPECT_EQ(*got, std::vector<std::uint8_t>(e.bytes.begin(), e.bytes.end())) << e.name;
    }
}

TEST_F(ZipArchiveTest, NewFileGetsUsualPermissionsAndAReplacedOneKeepsItsOwn) {
    const FourEntries four;
    // A new file's mode depends on the umask, so it is pinned: 0666 without the bits of 022 gives
    // 0644.
    const mode_t old_mask = ::umask(022);
    const fs::path fresh = dir_ / "fresh.vantrelo", kept = dir_ / "kept.vantrelo";
    ASSERT_TRUE(zip_archive::write_archive_file(fresh, four.entries()));
    ziptest::write_file(kept, std::string_view("old"));
    ::chmod(kept.c_str(), 0640);
    ASSERT_TRUE(zip_archive::write_archive_file(kept, four.entries()));
    ::umask(old_mask);
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    // 0640 is not what a new file gets under this mask, so the mode must have been taken from the
    // replaced file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ZipArchiveTest, CreateFailuresNameTheSystemReason) {
    ziptest::write_file(dir_ / "plain-file", std::string_view("x"));
    fs::create_directory(dir_ / "a-folder");
    struct Case {
        fs::path target;
        std::string message;
    };
    const Case cases[] = {
        {dir_ / "no-such-folder" / "p.vantrelo", "Failed to create file: No such file or directory"},
        {dir_ / "plain-file" / "p.vantrelo", "Failed to create file: Not a directory"},
        {dir_ / "a-folder", "Failed to create file: Is a directory"},
    };
    const FourEntries four;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        const auto result = zip_archive::write_archive_file(c.target, four.entries());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.message);
    }
    // The failed write must not have removed or replaced the folder that stood at the target path.
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder"));
}

TEST_F(ZipArchiveTest, ReadOnlyFolderFailsAndKeepsTheEarlierFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path target = dir_ / "p.vantrelo";
    ziptest::write_file(target, std::string_view("earlier"));
    // Only the folder loses write permission, not the file in it. The expected failure therefore
    // shows that the writer creates a new file there and does not write into the old one.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const auto result = zip_archive::write_archive_file(target, FourEntries{}.entries());
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Failed to create file: Permission denied");
    EXPECT_EQ(ziptest::read_file(target), std::vector<std::uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
}

using test_support::ScopedFileSizeLimit;

TEST_F(ZipArchiveTest, FullDiskLeavesTheEarlierFileByteIdentical) {
    const fs::path target = dir_ / "p.vantrelo";
    const FourEntries four;
    ASSERT_TRUE(zip_archive::write_archive_file(
        target, std::vector<EntryToWrite>{{"document.json", bytes_of("{}")}}));
    const auto before = ziptest::read_file(target);
    std::expected<void, std::string> result;
    {
        // A file size limit stands in for a full disk: a write past it fails with EFBIG, whose
        // text ends the expected message. The inner block ends the limiter's lifetime before the
        // checks run.
        ScopedFileSizeLimit limit(16 * 1024);
        result = zip_archive::write_archive_file(target, four.entries());
    }
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Zip finalize error: Write error: File too large");
    EXPECT_EQ(ziptest::read_file(target), before);
    EXPECT_EQ(listing(), std::vector<fs::path>{"p.vantrelo"}) << "no temporary files left";
}

TEST_F(ZipArchiveTest, OpenFailures) {
    // The text begins with the signature of a local header, so looking at the first four bytes
    // alone would accept it.
    ziptest::write_file(dir_ / "pk-garbage", std::string_view("PK\x03\x04 not really an archive at all"));
    struct Case {
        fs::path path;
        std::string message;
    };
    const Case cases[] = {
        {dir_ / "absent.vantrelo", "Cannot open zip: No such file or directory"},
        {dir_ / "pk-garbage", "Invalid zip archive: Not a zip archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        auto reader = Reader::open(c.path);
        ASSERT_FALSE(reader);
        EXPECT_EQ(reader.error(), c.message);
    }
}

TEST_F(ZipArchiveTest, EntryReadsRefuseOversizeAndNameMissingEntries) {
    const std::string big(200'000, 'a');
    const fs::path path = dir_ / "crafted.zip";
    ziptest::write_file(path, ziptest::craft_archive({
                                  {"document.json", "{}", true, 0x7fffffffu},             // declares 2 GiB
                                  {"Assets/big.image", big, true, std::nullopt},          // 200 kB for real
                                  {"Assets/\xff\xfe.image", "raw", false, std::nullopt},  // not UTF-8
                              }));
    auto reader = Reader::open(path);
    ASSERT_TRUE(reader) << reader.error();

    // The record is cleared right before the watch starts, and the watch stops before the
    // assertions, so only this read is measured.
    g_largest_allocation = 0;
    g_watch_allocations = true;
    const auto declared = read_zip_entry(*reader, "document.json");
    g_watch_allocations = false;
    ASSERT_FALSE(declared);
    // The declared size 0x7fffffff is 2,147,483,647, above the limit of 1,073,741,824 used when
    // the caller gives none, although the real content is two bytes.
    EXPECT_EQ(declared.error(), "Read document.json error: Entry is larger than 1073741824 bytes");
    // One MiB leaves room for ordinary buffers yet lies far below the declared size.
    EXPECT_LT(g_largest_allocation.load(), std::size_t(1) << 20);

    // Entry 1 really holds 200,000 bytes, twice the limit passed here. The next call reads the
    // same entry without that limit, which shows that the limit caused the refusal and not the
    // data.
    const auto actual = reader->read_index(1, 100'000);
    ASSERT_FALSE(actual);
    EXPECT_EQ(actual.error(), "Entry is larger than 100000 bytes");
    const auto whole = reader->read_index(1);
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(whole->size(), big.size());

    // The archive does hold a document.json, but at the top level, so the full stored name has to
    // match.
    const auto missing = read_zip_entry(*reader, "Recovery/document.json");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Missing Recovery/document.json: No such file");

    EXPECT_EQ(reader->raw_name(2), "Assets/\xff\xfe.image") << "names come back as stored";
    EXPECT_EQ(read_zip_entry(*reader, "Assets/\xff\xfe.image").value_or(std::vector<std::uint8_t>{}),
              (std::vector<std::uint8_t>{'r', 'a', 'w'}));
}

TEST_F(ZipArchiveTest, StoredPathsStayInsideTheFolder) {
    fs::create_directories(dir_ / "project" / "Assets");
    // The link leads back to the parent of the project folder. Assets/outside/secret contains no
    // "..", so only resolving links reveals that it leaves the folder.
    fs::create_symlink(dir_, dir_ / "project" / "Assets" / "outside");
    // Expected paths are built on the resolved root, because the test folder itself may be reached
    // through a link.
    const fs::path root = fs::canonical(dir_ / "project");
    struct Case {
        const char* stored;
        std::optional<fs::path> expected;  // relative to the folder
    };
    // Parts are resolved before judging: Assets/../a.image ends at a.image and is accepted, while
    // Assets/../../secret climbs one level too far. Backslashes count as separators, and a path
    // that ends at the folder itself, such as Assets/.., is refused.
    const Case cases[] = {
        {"Assets/a.image", fs::path("Assets/a.image")},
        {"./Assets//a.image", fs::path("Assets/a.image")},
        {"Assets\\a.image", fs::path("Assets/a.image")},
        {"Assets/../a.image", fs::path("a.image")},
        {"../secret", std::nullopt},
        {"Assets/../../secret", std::nullopt},
        {"..\\secret", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\\\server\\share\\x", std::nullopt},
        {"C:\\Windows\\win.ini", std::nullopt},
        {"C:secret", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"Assets/..", std::nullopt},
        {"Assets/outside/secret", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto got = path_inside_folder(dir_ / "project", c.stored);
        if (!c.expected) {
            EXPECT_FALSE(got) << *got;
        } else {
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, root / *c.expected);
        }
    }
}

TEST(StoredNames, Utf8Validity) {
    struct Case {
        std::string_view text;
        bool valid;
    };
    // An overlong form hides a plain character: C0 AF carries the bits of 0x2F, the slash, so
    // accepting it would let a name hold a separator that a byte search misses.
    const Case cases[] = {
        {"Assets/plain.image", true},
        {"Assets/\xe7\x85\xa7\xe7\x89\x87.image", true},  // Chinese
        {"\xf0\x9f\x93\xb7", true},                       // U+1F4F7
        {"\xff", false},
        {"\xc0\xaf", false},          // overlong "/"
        {"\xe0\x80\xaf", false},      // overlong "/"
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xe7\x85", false},          // cut short
        {"\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << testing::PrintToString(std::string(c.text));
}

}  // namespace
}  // namespace vantrelo
