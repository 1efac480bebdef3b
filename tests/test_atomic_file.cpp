/*
 * Exercises saving a file by way of a temporary one: resolve_save_target follows links to the real
 * destination, and an AtomicFile is created, filled through its stream or by name, then committed.
 * The fixture gives each test a fresh folder, and comparing that folder's listing with the
 * expected names is how leftovers are caught. The failure cases check that the earlier file keeps
 * its content.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "test_folder.h"
#include "vantrelo/atomic_file.h"
#include "zip_test_util.h"

namespace vantrelo {
namespace {

namespace fs = std::filesystem;
using ziptest::read_file;
using ziptest::write_file;

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = test_support::fresh_test_folder("atomic_file"); }
    void TearDown() override { fs::remove_all(dir_); }
    // Sorted because a directory iterator gives its entries in no fixed order.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string text_of(const fs::path& path) const {
        const auto bytes = read_file(path);
        return {bytes.begin(), bytes.end()};
    }
    fs::path dir_;
};

TEST_F(AtomicFileTest, LinksAreFollowedToTheFileTheyEndAt) {
    fs::create_directories(dir_ / "sub");
    write_file(dir_ / "sub" / "real", std::string_view("x"));
    fs::create_symlink("sub/real", dir_ / "relative");
    fs::create_symlink(dir_ / "relative", dir_ / "chain");
    // A relative link counts from the folder that holds it, so this one leads to sub/../absent.
    // The expected path keeps the ".." as written, and a destination that does not exist yet is
    // accepted.
    fs::create_symlink("../absent", dir_ / "sub" / "dangling");
    // These two links name each other, so following them never reaches a file.
    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    struct Case {
        fs::path target;
        std::string resolved;  // empty: refused
    };
    const Case cases[] = {
        {dir_ / "sub" / "real", (dir_ / "sub" / "real").string()},
        {dir_ / "new", (dir_ / "new").string()},
        {dir_ / "relative", (dir_ / "sub" / "real").string()},
        {dir_ / "chain", (dir_ / "sub" / "real").string()},
        {dir_ / "sub" / "dangling", (dir_ / "sub" / ".." / "absent").string()},
        {dir_ / "loop-a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        const auto resolved = resolve_save_target(c.target);
        if (c.resolved.empty()) {
            ASSERT_FALSE(resolved);
            EXPECT_EQ(resolved.error(), "Too many levels of symbolic links");
        } else {
            ASSERT_TRUE(resolved) << resolved.error();
            EXPECT_EQ(resolved->string(), c.resolved);
        }
    }
}

TEST_F(AtomicFileTest, CommitReplacesTheFileWithItsPermissionsAndLeavesNothingElse) {
    const fs::path target = dir_ / "out.bin";
    write_file(target, std::string_view("older"));
    ::chmod(target.c_str(), 0640);
    {
        auto file = AtomicFile::create(target);
        ASSERT_TRUE(file) << file.error();
        ASSERT_TRUE(file->write("new ", 4));
        std::fputs("bytes", file->stream());  // as a library handed the stream writes
        EXPECT_EQ(text_of(target), "older") << "nothing at the target before the commit";
        ASSERT_TRUE(file->commit());
    }
    EXPECT_EQ(text_of(target), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A temporary file that outlived the commit would be a second entry here.
    EXPECT_EQ(listing(), std::vector<std::string>{"out.bin"});

    {
        // Filled by name, as a library that opens the file itself does.
        auto file = AtomicFile::create(target);
        ASSERT_TRUE(file);
        // Closing the stream first means no bytes buffered in it can land in the file after it is
        // filled by name; commit then has to work without an open stream.
        ASSERT_TRUE(file->close_stream());
        write_file(file->temp_path(), std::string_view("by name"));
        ASSERT_TRUE(file->commit());
    }
    EXPECT_EQ(text_of(target), "by name");
}

TEST_F(AtomicFileTest, FailuresKeepTheEarlierFile) {
    const fs::path target = dir_ / "out.bin";
    write_file(target, std::string_view("older"));
    {
        // Leaving the block without a commit destroys the object, and its temporary file has to go
        // with it.
        auto abandoned = AtomicFile::create(target);
        ASSERT_TRUE(abandoned);
        ASSERT_TRUE(abandoned->write("never", 5));
    }
    EXPECT_EQ(listing(), std::vector<std::string>{"out.bin"}) << "an uncommitted file is removed";

    const std::vector<char> big(64 * 1024, 'x');
    // Declared outside the block so that the result is checked after the size limit has been
    // lifted.
    std::expected<void, std::string> committed;
    {
        // The 64 KiB written below cannot fit into 4096 bytes, so the write fails part way.
        const test_support::ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        auto file = AtomicFile::create(target);
        ASSERT_TRUE(file);
        // The writer ignores the failure; its reason is gone by the commit.
        std::fwrite(big.data(), 1, big.size(), file->stream());
        committed = file->commit();
    }
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error(), "write failed");
    EXPECT_EQ(text_of(target), "older");
    EXPECT_EQ(listing(), std::vector<std::string>{"out.bin"});

    fs::create_directories(dir_ / "folder");
    // A folder is refused by create itself, before there is anything to write or commit.
    const auto onto_folder = AtomicFile::create(dir_ / "folder");
    ASSERT_FALSE(onto_folder);
    EXPECT_EQ(onto_folder.error(), "Is a directory");
}

}  // namespace
}  // namespace vantrelo
