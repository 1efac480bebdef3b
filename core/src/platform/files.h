// Whole-file reads with a size cap, of regular files only: a pipe or a device
// named where a file is expected would block the read or never end.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrelo::platform {

// The file's bytes, or the system's error text. A file longer than `limit`
// fails without reading past the limit; anything but a regular file fails
// with "Not a regular file" without being read.
std::expected<std::vector<std::uint8_t>, std::string> read_file_capped(const std::filesystem::path& path,
                                                                       std::uint64_t limit);

// The first bytes of a regular file, up to `count`; fails only when it cannot be opened.
std::expected<std::vector<std::uint8_t>, std::string> read_file_head(const std::filesystem::path& path,
                                                                     std::size_t count);

// What the file system tells of a file (links followed) without opening it.
struct FileFacts {
    bool regular = false;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;  // bytes it takes on the disk: less than `size` when sparse
    std::string identity;         // the same for every name of one file (device and inode)
};
std::expected<FileFacts, std::string> file_facts(const std::filesystem::path& path);

// The text of an errno value.
std::string system_error_text(int error);

}  // namespace vantrelo::platform
