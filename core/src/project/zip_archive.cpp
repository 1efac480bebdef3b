#include "project/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <fmt/core.h>

#include "platform/files.h"

namespace vantrelo::zip_archive {

namespace {

std::string error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string archive_error(zip_t* za) {
    return zip_error_strerror(zip_get_error(za));
}

// libzip takes file names as narrow text, UTF-8 on Windows.
std::string zip_path_text(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.native();
#endif
}

std::FILE* open_for_reading(const std::filesystem::path& path) {
#ifdef _WIN32
    return ::_wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

enum class ReadFailure { Open, Read };

struct EntryReadError {
    ReadFailure kind;
    std::string text;
};

std::string too_large_text(std::uint64_t limit) {
    return fmt::format("Entry is larger than {} bytes", limit);
}

// Reads one entry whole. The declared size is checked first but never trusted
// for the allocation: the buffer grows only as data actually arrives.
std::expected<std::vector<std::uint8_t>, EntryReadError> read_whole(zip_t* za, std::uint64_t index,
                                                                    std::uint64_t limit) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0)
        return std::unexpected(EntryReadError{ReadFailure::Open, archive_error(za)});
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limit)
        return std::unexpected(EntryReadError{ReadFailure::Read, too_large_text(limit)});

    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za, index, 0));
    if (!file) return std::unexpected(EntryReadError{ReadFailure::Open, archive_error(za)});

    constexpr std::uint64_t kFirstGuessCap = 16u << 20;
    const std::uint64_t ceiling = limit + 1;
    const std::uint64_t first =
        (st.valid & ZIP_STAT_SIZE) ? std::min(st.size + 1, kFirstGuessCap) : 64 * 1024;
    std::vector<std::uint8_t> bytes(std::size_t(std::min(first, ceiling)));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(
                std::size_t(std::min<std::uint64_t>(std::max<std::uint64_t>(used * 2, 64 * 1024), ceiling)));
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0)
            return std::unexpected(
                EntryReadError{ReadFailure::Read, zip_error_strerror(zip_file_get_error(file.get()))});
        if (n == 0) break;
        used += std::size_t(n);
        if (used > limit) return std::unexpected(EntryReadError{ReadFailure::Read, too_large_text(limit)});
    }
    bytes.resize(used);
    return bytes;
}

// Removes the temporary file unless the save got as far as renaming it.
class TempFile {
  public:
    explicit TempFile(std::filesystem::path path) : path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    const std::filesystem::path& path() const { return path_; }
    void release() { path_.clear(); }

  private:
    std::filesystem::path path_;
};

// A second entry of the same name (two elements sharing an id) replaces the
// first rather than failing the whole save.
std::expected<void, std::string> add_entry(zip_t* za, const EntryToWrite& entry) {
    zip_source_t* source = zip_source_buffer(za, entry.bytes.data(), entry.bytes.size(), 0);
    if (!source) return std::unexpected("Zip write error: " + archive_error(za));
    const zip_int64_t index =
        zip_file_add(za, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return std::unexpected("Zip error: " + archive_error(za));
    }
    const auto at = zip_uint64_t(index);
    if (zip_set_file_compression(za, at, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_dostime(za, at, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(za, at, 0, ZIP_OPSYS_UNIX, kUnixMode << 16) != 0)
        return std::unexpected("Zip error: " + archive_error(za));
    return {};
}

}  // namespace

std::expected<void, std::string> write_archive_file(const std::filesystem::path& target,
                                                    std::span<const EntryToWrite> entries) {
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec))
        return std::unexpected("Failed to create file: " + platform::system_error_text(EISDIR));

    auto temp_path = platform::create_temp_beside(target);
    if (!temp_path) return std::unexpected("Failed to create file: " + temp_path.error());
    TempFile temp(std::move(*temp_path));

    int code = 0;
    zip_t* za = zip_open(zip_path_text(temp.path()).c_str(), ZIP_TRUNCATE, &code);
    if (!za) return std::unexpected("Failed to create file: " + error_text(code));

    for (const EntryToWrite& entry : entries) {
        if (auto added = add_entry(za, entry); !added) {
            zip_discard(za);
            return added;
        }
    }
    // Compression and writing happen here, into a file beside the temporary one
    // that replaces it when complete.
    if (zip_close(za) != 0) {
        std::string reason = archive_error(za);
        zip_discard(za);
        return std::unexpected("Zip finalize error: " + reason);
    }
    if (auto flushed = platform::flush_file_to_disk(temp.path()); !flushed)
        return std::unexpected("Zip finalize error: " + flushed.error());
    if (auto replaced = platform::replace_file(temp.path(), target); !replaced)
        return std::unexpected("Failed to create file: " + replaced.error());
    temp.release();
    return {};
}

std::expected<Reader, std::string> Reader::open(const std::filesystem::path& path) {
    std::FILE* file = open_for_reading(path);
    if (!file) return std::unexpected("Cannot open zip: " + platform::system_error_text(errno));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    if (!source) {
        std::fclose(file);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return std::unexpected("Cannot open zip: " + text);
    }
    zip_t* za = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!za) {
        zip_source_free(source);  // closes the file
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return std::unexpected("Invalid zip archive: " + text);
    }
    zip_error_fini(&error);
    return Reader(za);
}

Reader& Reader::operator=(Reader&& other) noexcept {
    if (this != &other) {
        if (za_) zip_discard(za_);
        za_ = other.za_;
        other.za_ = nullptr;
    }
    return *this;
}

Reader::~Reader() {
    if (za_) zip_discard(za_);
}

std::uint64_t Reader::entry_count() const {
    const zip_int64_t n = zip_get_num_entries(za_, 0);
    return n < 0 ? 0 : std::uint64_t(n);
}

std::optional<std::string> Reader::raw_name(std::uint64_t index) const {
    const char* name = zip_get_name(za_, index, ZIP_FL_ENC_RAW);
    if (!name) return std::nullopt;
    return std::string(name);
}

std::expected<std::vector<std::uint8_t>, std::string> Reader::read_index(std::uint64_t index,
                                                                         std::uint64_t limit) const {
    auto bytes = read_whole(za_, index, limit);
    if (!bytes) return std::unexpected(std::move(bytes.error().text));
    return std::move(*bytes);
}

std::expected<std::vector<std::uint8_t>, std::string> Reader::read_entry(std::string_view name,
                                                                         std::uint64_t limit) const {
    // A plain scan over the stored bytes: the library's own lookup compares
    // against names it has already converted from the old DOS code page.
    std::optional<std::uint64_t> index;
    const std::uint64_t count = entry_count();
    for (std::uint64_t i = 0; i < count && !index; ++i) {
        const char* stored = zip_get_name(za_, i, ZIP_FL_ENC_RAW);
        if (stored && std::string_view(stored) == name) index = i;
    }
    if (!index) {
        zip_error_t error;
        zip_error_init_with_code(&error, ZIP_ER_NOENT);
        std::string text = fmt::format("Missing {}: {}", name, zip_error_strerror(&error));
        zip_error_fini(&error);
        return std::unexpected(std::move(text));
    }
    auto bytes = read_whole(za_, *index, limit);
    if (!bytes) {
        const char* pattern =
            bytes.error().kind == ReadFailure::Open ? "Missing {}: {}" : "Read {} error: {}";
        return std::unexpected(fmt::format(fmt::runtime(pattern), name, bytes.error().text));
    }
    return std::move(*bytes);
}

}  // namespace vantrelo::zip_archive
