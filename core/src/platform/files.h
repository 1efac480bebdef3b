// Whole-file reads with a size cap, and the pieces of a save that cannot lose
// the earlier file: a temporary file beside the target, a flush to disk and
// a rename over the target.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrelo::platform {

// The file's bytes, or the system's error text. A file longer than `limit`
// fails without reading past the limit.
std::expected<std::vector<std::uint8_t>, std::string> read_file_capped(const std::filesystem::path& path,
                                                                       std::uint64_t limit);

// The first bytes of a file, up to `count`; fails only when the file cannot be opened.
std::expected<std::vector<std::uint8_t>, std::string> read_file_head(const std::filesystem::path& path,
                                                                     std::size_t count);

// Creates a new empty file in the target's folder under a fresh hidden name,
// with the permissions of the file it will replace (or the usual ones for a new file).
std::expected<std::filesystem::path, std::string> create_temp_beside(const std::filesystem::path& target);

// Forces the file's contents to the disk.
std::expected<void, std::string> flush_file_to_disk(const std::filesystem::path& path);

// Renames `from` over `to` in one step and makes the new name durable.
std::expected<void, std::string> replace_file(const std::filesystem::path& from,
                                              const std::filesystem::path& to);

// The text of an errno value.
std::string system_error_text(int error);

}  // namespace vantrelo::platform
