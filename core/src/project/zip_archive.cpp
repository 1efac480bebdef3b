/*
 * Writes and reads ZIP archives through libzip. Writing compresses each distinct buffer ahead on
 * the pool's threads, hands libzip the finished streams through a callback source, and commits the
 * temporary file to the target only after libzip has closed the archive. Reading goes through a
 * Reader that owns one read-only handle: entries are addressed by index and either unpacked under
 * a byte limit or compared in chunks without being held whole. Failures come back as text or an
 * empty result, but running out of memory while unpacking an entry is thrown as std::bad_alloc.
 */
#include "project/zip_archive.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include <fmt/core.h>

#include "platform/files.h"
#include "thread_pool.h"
#include "vantrelo/atomic_file.h"

namespace vantrelo::zip_archive {

namespace {

// For a bare error code with no archive handle behind it. The text is copied before
// zip_error_fini, which may free the string that zip_error_strerror returned.
std::string error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// libzip reports running out of memory as an error code; it must end the
// open as our own allocations do, not pass for an unreadable entry.
void throw_if_out_of_memory(zip_error_t* error) {
    // zlib's failures arrive under the one code ZIP_ER_ZLIB with zlib's own code in the system
    // part, so both must be looked at to tell a lack of memory from damaged data.
    const int code = zip_error_code_zip(error);
    if (code == ZIP_ER_MEMORY || (code == ZIP_ER_ZLIB && zip_error_code_system(error) == Z_MEM_ERROR))
        throw std::bad_alloc();
}

// The message belongs to the handle, so call this before zip_discard; the returned string is a
// copy and outlives it.
std::string archive_error(zip_t* za) {
    return zip_error_strerror(zip_get_error(za));
}

// Does not return when the error is a lack of memory: that leaves as std::bad_alloc.
std::string read_error(zip_error_t* error) {
    throw_if_out_of_memory(error);
    return zip_error_strerror(error);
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

// Open covers failing to find or open an entry, Read covers the size limit and failures in the
// data. read_zip_entry words its message by it.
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
        return std::unexpected(EntryReadError{ReadFailure::Open, read_error(zip_get_error(za))});
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limit)
        return std::unexpected(EntryReadError{ReadFailure::Read, too_large_text(limit)});

    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za, index, 0));
    if (!file) return std::unexpected(EntryReadError{ReadFailure::Open, read_error(zip_get_error(za))});

    constexpr std::uint64_t kFirstGuessCap = 16u << 20;
    const std::uint64_t ceiling = limit + 1;
    // One byte more than declared, so that the end shows without growing: an entry of 1000 bytes
    // gets a buffer of 1001, the first read fills 1000 and the next, with one byte of room,
    // returns 0. With no declared size it starts at 64 KiB.
    const std::uint64_t first =
        (st.valid & ZIP_STAT_SIZE) ? std::min(st.size + 1, kFirstGuessCap) : 64 * 1024;
    std::vector<std::uint8_t> bytes(std::size_t(std::min(first, ceiling)));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // Doubling, but no further than the declared size while the data
            // keeps to it: an honest entry ends in a buffer of its own size.
            // Once a quarter of it has arrived, straight to that size (one
            // byte more to see the end), so the last copy costs a quarter, not
            // a whole entry more.
            std::uint64_t next = std::max<std::uint64_t>(std::uint64_t(used) * 2, 64 * 1024);
            // For a declared 100 MiB the buffer starts at 16 MiB; when that is full, 4 x 16 is
            // below 100, so it doubles to 32 MiB; then 4 x 32 is past 100 and it goes straight to
            // 100 MiB and one byte. Data running past the declared size falls back to plain
            // doubling up to the ceiling.
            if ((st.valid & ZIP_STAT_SIZE) && used <= st.size)
                next = std::uint64_t(used) * 4 >= st.size ? st.size + 1 : std::min(next, st.size + 1);
            bytes.resize(std::size_t(std::min(next, ceiling)));
        }
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0)
            return std::unexpected(
                EntryReadError{ReadFailure::Read, read_error(zip_file_get_error(file.get()))});
        if (n == 0) break;
        used += std::size_t(n);
        // The ceiling leaves room for exactly one byte past the limit, which is enough to notice
        // the overrun here without holding more.
        if (used > limit) return std::unexpected(EntryReadError{ReadFailure::Read, too_large_text(limit)});
    }
    bytes.resize(used);
    return bytes;
}

// One entry compressed ahead of the archive writer, so that all entries can
// be compressed at once on the pool's threads; the writer copies the stream as it is.
struct DeflatedEntry {
    // Sized for the worst case but never cleared: only the pages the stream
    // fills are ever touched, so a well-compressed entry costs little memory.
    std::unique_ptr<std::uint8_t[]> buffer;
    // A view into buffer, covering only the part that deflate filled.
    std::span<const std::uint8_t> stream;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::uint64_t position = 0;
    // Empty when compression succeeded. Set on a pool thread and turned into an error later, when
    // add_entry looks at it.
    std::string failure;
    zip_error_t error{};
};

void deflate_entry(std::span<const std::uint8_t> in, DeflatedEntry& out) {
    out.size = in.size();
    // The checksum is of the unpacked bytes, as ZIP records it. crc32_z takes a size_t length, so
    // long input needs no slicing here.
    out.crc = std::uint32_t(crc32_z(crc32_z(0, nullptr, 0), in.data(), in.size()));
    z_stream z{};
    // Raw deflate (no zlib header), as ZIP entries hold it.
    if (deflateInit2(&z, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        out.failure = z.msg ? z.msg : "Malloc failure";
        return;
    }
    // uLong has 32 bits on Windows, so the bound is put together from pieces of at most 1 GiB. For
    // 2.5 GiB of input it is the bound of 1 GiB once from the first term and twice more from the
    // second, three in all, which covers the input.
    const std::size_t bound =
        std::size_t(deflateBound(&z, uLong(std::min<std::size_t>(in.size(), 1u << 30)))) +
        (in.size() >> 30) * std::size_t(deflateBound(&z, uLong(1) << 30));
    try {
        out.buffer.reset(new std::uint8_t[bound]);
    } catch (...) {
        // Nothing else owns zlib's internal state, so it is released before the exception leaves.
        deflateEnd(&z);
        throw;
    }
    // zlib declares next_in without const by default, but deflate does not write to its input.
    z.next_in = const_cast<Bytef*>(in.data());
    z.next_out = out.buffer.get();
    std::size_t in_left = in.size(), out_left = bound;
    int rc = Z_OK;
    while (rc == Z_OK) {
        // zlib counts in 32-bit units; feed it in slices.
        const uInt in_now = uInt(std::min<std::size_t>(in_left, 1u << 30));
        const uInt out_now = uInt(std::min<std::size_t>(out_left, 1u << 30));
        z.avail_in = in_now;
        z.avail_out = out_now;
        // Z_FINISH is given once the rest of the input fits in one slice: 2.5 GiB goes in as 1
        // GiB, 1 GiB and a finishing half. As in_left never grows, every later call finishes too,
        // as zlib demands. Empty input finishes on the first call and still yields a valid stream.
        rc = deflate(&z, in_left == in_now ? Z_FINISH : Z_NO_FLUSH);
        in_left -= in_now - z.avail_in;
        out_left -= out_now - z.avail_out;
        // Z_BUF_ERROR only says that this call could make no progress. With the whole buffer used
        // up it is final, and the test after the loop records it as a failure; otherwise the next
        // round offers fresh slices.
        if (rc == Z_BUF_ERROR && out_left == 0) break;
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    if (rc != Z_STREAM_END) out.failure = z.msg ? z.msg : "Compression failed";
    out.stream = {out.buffer.get(), bound - out_left};
    deflateEnd(&z);
}

// The callback through which libzip pulls a finished stream; userdata is the DeflatedEntry given
// to zip_source_function.
zip_int64_t deflated_source(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& entry = *static_cast<DeflatedEntry*>(userdata);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // Rewinding on each open lets several archive entries be written one after another
            // from the same DeflatedEntry.
            entry.position = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Once the stream is used up this is 0, which libzip takes as the end of the data.
            const std::uint64_t n = std::min<std::uint64_t>(len, entry.stream.size() - entry.position);
            std::memcpy(data, entry.stream.data() + entry.position, std::size_t(n));
            entry.position += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
        // Nothing to release: write_archive_file owns the entry, and other sources may still point
        // to it.
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &entry.error);
            if (!st) return -1;
            zip_stat_init(st);
            // Stating the method, both sizes and the checksum tells libzip that the data is
            // already deflated, so it can copy the stream rather than compress it again.
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            st->size = entry.size;
            st->comp_size = entry.stream.size();
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = entry.crc;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&entry.error, data, len);
        case ZIP_SOURCE_SUPPORTS:
            // The list ends with -1. No seeking is offered, so the stream is read front to back.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&entry.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// A second entry of the same name (two elements sharing an id) replaces the
// first rather than failing the whole save.
std::expected<void, std::string> add_entry(zip_t* za, const std::string& name, DeflatedEntry& entry) {
    if (!entry.failure.empty()) return std::unexpected("Zip write error: " + entry.failure);
    zip_source_t* source = zip_source_function(za, deflated_source, &entry);
    if (!source) return std::unexpected("Zip write error: " + archive_error(za));
    // On success the archive takes over the source; on failure it is still ours, hence the
    // zip_source_free below.
    const zip_int64_t index = zip_file_add(za, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return std::unexpected("Zip error: " + archive_error(za));
    }
    const auto at = zip_uint64_t(index);
    // The method must agree with the one the source states, or libzip would repack the data. Time
    // and date are constants, so the moment of saving does not show in the entries. The Unix mode
    // sits in the upper 16 bits of the external attributes.
    if (zip_set_file_compression(za, at, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_dostime(za, at, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(za, at, 0, ZIP_OPSYS_UNIX, kUnixMode << 16) != 0)
        return std::unexpected("Zip error: " + archive_error(za));
    return {};
}

}  // namespace

std::expected<void, std::string> write_archive_file(const std::filesystem::path& target,
                                                    std::span<const EntryToWrite> entries) {
    auto temp = AtomicFile::create(target);
    if (!temp) return std::unexpected("Failed to create file: " + temp.error());
    // libzip writes the archive by name.
    if (auto closed = temp->close_stream(); !closed)
        return std::unexpected("Failed to create file: " + closed.error());

    // Sources must outlive the archive handle: declared before it.
    std::vector<DeflatedEntry> deflated(entries.size());
    for (DeflatedEntry& d : deflated) zip_error_init(&d.error);
    // Declared after the list, so it is destroyed first and the errors are released while their
    // entries still exist. On the returns below, the archive handle has been closed or discarded
    // by then.
    struct ErrorFini {
        std::vector<DeflatedEntry>& list;
        ~ErrorFini() {
            for (DeflatedEntry& d : list) zip_error_fini(&d.error);
        }
    } fini{deflated};

    int code = 0;
    // ZIP_TRUNCATE starts an empty archive whatever the temporary file holds, instead of parsing
    // it as an existing one.
    zip_t* za = zip_open(zip_path_text(temp->temp_path()).c_str(), ZIP_TRUNCATE, &code);
    if (!za) return std::unexpected("Failed to create file: " + error_text(code));

    // Entries of one buffer (a photo shared by several elements) are
    // compressed once and written from the same stream.
    std::vector<std::size_t> source(entries.size());
    std::vector<std::size_t> distinct;
    {
        // Keyed by address and length, not by content. With entries 0 and 1 viewing the same
        // document text and entry 2 a photo, source becomes {0, 0, 2} and distinct {0, 2}. Equal
        // bytes in separate buffers are compressed separately.
        std::map<std::pair<const std::uint8_t*, std::size_t>, std::size_t> first;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto [at, fresh] = first.try_emplace({entries[i].bytes.data(), entries[i].bytes.size()}, i);
            source[i] = at->second;
            if (fresh) distinct.push_back(i);
        }
    }
    try {
        // Each k writes only its own element of deflated, and the vector is not resized meanwhile,
        // so the threads need no lock. Elements of repeated entries stay empty and are never used.
        parallel_for(distinct.size(), 1, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                deflate_entry(entries[distinct[k]].bytes, deflated[distinct[k]]);
        });
    } catch (const std::bad_alloc&) {
        // Drops the handle without writing the archive.
        zip_discard(za);
        return std::unexpected(std::string("Zip write error: out of memory"));
    }
    // The handle is used by this thread alone, and entries are added in the caller's order. A
    // repeated entry takes the stream of its first occurrence through source[i].
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto added = add_entry(za, entries[i].name, deflated[source[i]]); !added) {
            zip_discard(za);
            return added;
        }
    }
    // Writing happens here, into a file beside the temporary one that replaces it when complete.
    if (zip_close(za) != 0) {
        // A failed zip_close leaves the handle open and still ours: take the message first, then
        // discard.
        std::string reason = archive_error(za);
        zip_discard(za);
        return std::unexpected("Zip finalize error: " + reason);
    }
    // The last step on purpose: every failure above returns without committing.
    if (auto committed = temp->commit(); !committed)
        return std::unexpected("Zip finalize error: " + committed.error());
    return {};
}

std::expected<Reader, std::string> Reader::open(const std::filesystem::path& path) {
    std::FILE* file = open_for_reading(path);
    if (!file) return std::unexpected("Cannot open zip: " + platform::system_error_text(errno));
    zip_error_t error;
    zip_error_init(&error);
    // Start 0 and length -1 mean the whole file. From here on the source owns the FILE; only when
    // this call fails does it have to be closed by hand.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    if (!source) {
        std::fclose(file);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return std::unexpected("Cannot open zip: " + text);
    }
    // On success the archive owns the source, and the Reader made below owns the archive, so one
    // zip_discard releases all three.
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
    // Without this test a self-move would discard the handle and then lose it. Clearing other.za_
    // keeps a single owner, so no handle is discarded twice.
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
    // libzip answers -1 for a null handle, so a Reader that was moved from counts as having no
    // entries.
    return n < 0 ? 0 : std::uint64_t(n);
}

std::optional<EntryFacts> Reader::entry_facts(std::uint64_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    // Both values must be present, because load_archive looks up possible duplicates by size and
    // checksum together. They are what the archive states; no data is unpacked to confirm them.
    if (zip_stat_index(za_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_CRC))
        return std::nullopt;
    return EntryFacts{st.size, st.crc};
}

namespace {

// Reads two streams side by side in small chunks; true when they end together with equal bytes.
template <typename ReadA, typename ReadB>
bool same_streams(ReadA&& read_a, ReadB&& read_b) {
    constexpr std::size_t kChunk = std::size_t(1) << 18;
    std::vector<std::uint8_t> a(kChunk), b(kChunk);
    for (;;) {
        const std::int64_t got = read_a(a.data(), kChunk);
        if (got < 0) return false;
        std::size_t have = 0;
        // Either stream may return less than asked for, so the second is read until it matches
        // what the first gave: after 100 bytes from a, b may deliver 60 and then 40. If b ends or
        // fails before that, the streams differ.
        while (have < std::size_t(got)) {
            const std::int64_t n = read_b(b.data() + have, std::size_t(got) - have);
            if (n <= 0) return false;
            have += std::size_t(n);
        }
        // The first stream has ended; asking the second for one more byte tells whether it has
        // too.
        if (got == 0) return read_b(b.data(), 1) == 0;
        if (std::memcmp(a.data(), b.data(), have) != 0) return false;
    }
}

std::int64_t read_entry(zip_file_t* file, std::uint8_t* into, std::size_t size) {
    const zip_int64_t n = zip_fread(file, into, size);
    // Other errors pass on as a negative count, which same_streams treats as not equal.
    if (n < 0) throw_if_out_of_memory(zip_file_get_error(file));
    return n;
}

}  // namespace

// False also when the entry cannot be opened or read; load_archive then tries to read it as an
// entry of its own.
bool Reader::entry_equals(std::uint64_t index, std::span<const std::uint8_t> bytes) const {
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za_, index, 0));
    if (!file) {
        throw_if_out_of_memory(zip_get_error(za_));
        return false;
    }
    std::size_t at = 0;
    return same_streams(
        [&](std::uint8_t* into, std::size_t size) { return read_entry(file.get(), into, size); },
        [&](std::uint8_t* into, std::size_t size) {
            // Gives 0 once all bytes have been handed out, which is how the memory side signals
            // its end.
            const std::size_t n = std::min(size, bytes.size() - at);
            std::memcpy(into, bytes.data() + at, n);
            at += n;
            return std::int64_t(n);
        });
}

// Compares the packed bytes without unpacking: the same method, sizes, checksum and stream mean
// the same content. False proves nothing, as one photo packed at two levels differs here, so
// load_archive may go on to entry_equals.
bool Reader::same_stored_data(std::uint64_t a, std::uint64_t b) const {
    zip_stat_t sa, sb;
    zip_stat_init(&sa);
    zip_stat_init(&sb);
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if (zip_stat_index(za_, a, 0, &sa) != 0 || zip_stat_index(za_, b, 0, &sb) != 0) return false;
    if ((sa.valid & kNeeded) != kNeeded || (sb.valid & kNeeded) != kNeeded) return false;
    if (sa.size != sb.size || sa.crc != sb.crc || sa.comp_size != sb.comp_size ||
        sa.comp_method != sb.comp_method ||
        ((sa.valid & ZIP_STAT_ENCRYPTION_METHOD) && sa.encryption_method != ZIP_EM_NONE) ||
        ((sb.valid & ZIP_STAT_ENCRYPTION_METHOD) && sb.encryption_method != ZIP_EM_NONE))
        return false;
    // ZIP_FL_COMPRESSED makes zip_fread return the data as stored.
    std::unique_ptr<zip_file_t, FileCloser> fa(zip_fopen_index(za_, a, ZIP_FL_COMPRESSED));
    std::unique_ptr<zip_file_t, FileCloser> fb(zip_fopen_index(za_, b, ZIP_FL_COMPRESSED));
    if (!fa || !fb) {
        throw_if_out_of_memory(zip_get_error(za_));
        return false;
    }
    return same_streams(
        [&](std::uint8_t* into, std::size_t size) { return read_entry(fa.get(), into, size); },
        [&](std::uint8_t* into, std::size_t size) { return read_entry(fb.get(), into, size); });
}

std::optional<std::string> Reader::raw_name(std::uint64_t index) const {
    // Raw means the bytes as stored, with no conversion, so they need not be UTF-8; load_archive
    // checks that itself.
    const char* name = zip_get_name(za_, index, ZIP_FL_ENC_RAW);
    if (!name) return std::nullopt;
    return std::string(name);
}

std::expected<std::vector<std::uint8_t>, std::string> Reader::read_index(std::uint64_t index,
                                                                         std::uint64_t limit) const {
    auto bytes = read_whole(za_, index, limit);
    // Only the text is kept; the kind of failure matters just to read_zip_entry.
    if (!bytes) return std::unexpected(std::move(bytes.error().text));
    return std::move(*bytes);
}

std::expected<std::vector<std::uint8_t>, std::string> read_zip_entry(const Reader& archive,
                                                                     std::string_view name,
                                                                     std::uint64_t limit) {
    zip_t* za = archive.za_;
    // A plain scan over the stored bytes: the library's own lookup compares
    // against names it has already converted from the old DOS code page.
    std::optional<std::uint64_t> index;
    const std::uint64_t count = archive.entry_count();
    // Stops at the first match, so of two entries with the same name the earlier is read.
    for (std::uint64_t i = 0; i < count && !index; ++i) {
        const char* stored = zip_get_name(za, i, ZIP_FL_ENC_RAW);
        if (stored && std::string_view(stored) == name) index = i;
    }
    if (!index) {
        zip_error_t error;
        zip_error_init_with_code(&error, ZIP_ER_NOENT);
        std::string text = fmt::format("Missing {}: {}", name, zip_error_strerror(&error));
        zip_error_fini(&error);
        return std::unexpected(std::move(text));
    }
    auto bytes = read_whole(za, *index, limit);
    if (!bytes) {
        // Both patterns take the name and then the text. As the choice is made at run time, fmt
        // cannot check it while compiling, hence fmt::runtime.
        const char* pattern =
            bytes.error().kind == ReadFailure::Open ? "Missing {}: {}" : "Read {} error: {}";
        return std::unexpected(fmt::format(fmt::runtime(pattern), name, bytes.error().text));
    }
    return std::move(*bytes);
}

}  // namespace vantrelo::zip_archive
