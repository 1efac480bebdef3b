// The ZIP layer of project files: writing a whole archive safely and reading
// entries back with a size cap. Error texts are the ones the user sees after
// "Save failed: " or "Open failed: ".
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace vantrelo::zip_archive {

// No entry of a project is ever this large; a bigger one (declared or read) is refused.
inline constexpr std::uint64_t kMaxEntryBytes = std::uint64_t(1) << 30;

// Every entry: 1980-01-01 00:00:00 in DOS form, a regular file rw-r--r--.
inline constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
inline constexpr std::uint16_t kDosTime = 0;
inline constexpr std::uint32_t kUnixMode = 0100644;
inline constexpr int kDeflateLevel = 6;

struct EntryToWrite {
    std::string name;
    std::span<const std::uint8_t> bytes;  // must stay alive until write_archive_file returns
};

// Writes the entries, in order, as a new archive at `target`. The archive is
// built in a temporary file beside the target, flushed to disk and renamed
// over the target only when complete, so a failure leaves any earlier file as it was.
std::expected<void, std::string> write_archive_file(const std::filesystem::path& target,
                                                    std::span<const EntryToWrite> entries);

class Reader;

struct EntryFacts {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// The entry of exactly this name: "Missing {}: {}" when absent or unopenable,
// "Read {} error: {}" when it can't be read whole.
std::expected<std::vector<std::uint8_t>, std::string> read_zip_entry(const Reader& archive,
                                                                     std::string_view name,
                                                                     std::uint64_t limit = kMaxEntryBytes);

// An open archive, read-only. Names are the raw bytes stored in the archive.
class Reader {
  public:
    // "Cannot open zip: {}" when the file can't be opened, "Invalid zip archive: {}" when it isn't one.
    static std::expected<Reader, std::string> open(const std::filesystem::path& path);

    Reader(Reader&& other) noexcept : za_(other.za_) { other.za_ = nullptr; }
    Reader& operator=(Reader&& other) noexcept;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    std::uint64_t entry_count() const;
    std::optional<std::string> raw_name(std::uint64_t index) const;
    // The uncompressed size and checksum the archive states for the entry
    // (not yet checked against its data).
    std::optional<EntryFacts> entry_facts(std::uint64_t index) const;
    // Whether the entry unpacks to exactly `bytes`; read in small chunks, so
    // that comparing costs no memory. A broken entry equals nothing.
    bool entry_equals(std::uint64_t index, std::span<const std::uint8_t> bytes) const;
    // Whether two entries store the very same compressed data (and so unpack
    // to the same bytes): a cheap first test, as a save writes a shared buffer once.
    bool same_stored_data(std::uint64_t a, std::uint64_t b) const;

    // The entry's bytes; fails when it can't be opened or read, or is larger than `limit`.
    // Running out of memory, ours or the library's, throws std::bad_alloc.
    std::expected<std::vector<std::uint8_t>, std::string> read_index(
        std::uint64_t index, std::uint64_t limit = kMaxEntryBytes) const;

  private:
    friend std::expected<std::vector<std::uint8_t>, std::string> read_zip_entry(const Reader&,
                                                                                std::string_view,
                                                                                std::uint64_t);
    explicit Reader(::zip* za) : za_(za) {}
    ::zip* za_ = nullptr;
};

}  // namespace vantrelo::zip_archive
