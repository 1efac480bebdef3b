// Reading ZIP headers byte by byte, and building small archives by hand whose
// headers say whatever a test needs (sizes no writer would produce, odd names).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vantrelo::ziptest {

// Incompressible bytes, the same for the same seed.
inline std::vector<std::uint8_t> random_bytes(std::size_t n, unsigned seed) {
    // A given seed yields the same bytes with any standard library, because the standard fixes the
    // sequence of mt19937. Each 32-bit draw supplies one byte, its low eight bits.
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = std::uint8_t(rng());
    return out;
}

// A path that cannot be opened gives an empty vector, the same result as an empty file.
inline std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The bounds-checked at() makes a read past the end throw std::out_of_range, so a truncated
    // archive raises an exception here. Bytes 34 12 give 0x1234.
    return std::uint16_t(b.at(at) | b.at(at + 1) << 8);
}
inline std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The high half is widened before the shift, which keeps it out of a signed int's sign bit.
    // Bytes 50 4b 05 06 give 0x4b50 | 0x0605 << 16 = 0x06054b50.
    return std::uint32_t(le16(b, at)) | std::uint32_t(le16(b, at + 2)) << 16;
}

struct RawEntry {
    std::string name;
    std::uint16_t version_made_by = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dos_time = 0;
    std::uint16_t dos_date = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t size = 0;
    std::uint32_t external_attributes = 0;
    // Central ids come first, then local ones, so an id present in both headers is listed twice.
    std::vector<std::uint16_t> extra_ids;  // header ids of the central and local extra fields
    // The local header's copies, which a reader may trust instead of the central ones.
    std::uint16_t local_method = 0, local_time = 0, local_date = 0;
    std::uint32_t local_crc = 0, local_compressed_size = 0, local_size = 0;
    std::string local_name;
    // Counted from the start of the archive to the first byte of the entry's data.
    std::size_t data_offset = 0;
};

struct RawArchive {
    std::vector<RawEntry> entries;
    // Set when the Zip64 locator signature stands 20 bytes before the end record; the record it
    // points to is not read.
    bool zip64_end_record = false;
    // Empty after a complete walk. On an error, entries holds those parsed before it.
    std::string error;
};

inline void collect_extra_ids(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t len,
                              std::vector<std::uint16_t>& ids) {
    // Each field is a two-byte id, a two-byte length and that many bytes of data. With len 9 and a
    // first field of length 5, p advances by 4 + 5 = 9 and the loop ends. Fewer than four leftover
    // bytes are ignored.
    for (std::size_t p = at; p + 4 <= at + len;) {
        ids.push_back(le16(b, p));
        p += 4 + le16(b, p + 2);
    }
}

// Walks the central directory from the end record and each entry's local header.
inline RawArchive parse_archive(const std::vector<std::uint8_t>& b) {
    RawArchive out;
    // An end record without a comment takes 22 bytes. The check also keeps the unsigned
    // subtraction below from wrapping.
    if (b.size() < 22) return out.error = "too short", out;
    std::size_t eocd = b.size() - 22;
    // The record sits at the very end unless an archive comment follows it, so the search starts
    // at the last possible place and steps back. Zero is tested before the decrement because eocd
    // is unsigned.
    while (le32(b, eocd) != 0x06054b50) {
        if (eocd == 0) return out.error = "no end record", out;
        --eocd;
    }
    if (eocd >= 20 && le32(b, eocd - 20) == 0x07064b50) out.zip64_end_record = true;
    const std::uint16_t count = le16(b, eocd + 10);
    std::size_t p = le32(b, eocd + 16);
    for (std::uint16_t i = 0; i < count; ++i) {
        if (le32(b, p) != 0x02014b50) return out.error = "bad central header", out;
        RawEntry e;
        e.version_made_by = le16(b, p + 4);
        e.flags = le16(b, p + 8);
        e.method = le16(b, p + 10);
        e.dos_time = le16(b, p + 12);
        e.dos_date = le16(b, p + 14);
        e.crc = le32(b, p + 16);
        e.compressed_size = le32(b, p + 20);
        e.size = le32(b, p + 24);
        const std::uint16_t name_len = le16(b, p + 28), extra_len = le16(b, p + 30),
                            comment_len = le16(b, p + 32);
        e.external_attributes = le32(b, p + 38);
        const std::uint32_t local = le32(b, p + 42);
        e.name.assign(b.begin() + std::ptrdiff_t(p + 46), b.begin() + std::ptrdiff_t(p + 46 + name_len));
        collect_extra_ids(b, p + 46 + name_len, extra_len, e.extra_ids);
        if (le32(b, local) != 0x04034b50) return out.error = "bad local header", out;
        e.local_method = le16(b, local + 8);
        e.local_time = le16(b, local + 10);
        e.local_date = le16(b, local + 12);
        e.local_crc = le32(b, local + 14);
        e.local_compressed_size = le32(b, local + 18);
        e.local_size = le32(b, local + 22);
        const std::uint16_t lname = le16(b, local + 26), lextra = le16(b, local + 28);
        e.local_name.assign(b.begin() + std::ptrdiff_t(local + 30),
                            b.begin() + std::ptrdiff_t(local + 30 + lname));
        collect_extra_ids(b, local + 30 + lname, lextra, e.extra_ids);
        // The local lengths are used because the local extra field may differ in size from the
        // central one.
        e.data_offset = local + 30 + lname + lextra;
        out.entries.push_back(std::move(e));
        // A central record is 46 fixed bytes plus three variable parts: a 5-byte name with no
        // extra field or comment moves p by 51.
        p += 46 + name_len + extra_len + comment_len;
    }
    return out;
}

// The entry's data inflated by zlib alone, without the archive library.
inline std::vector<std::uint8_t> inflate_entry(const std::vector<std::uint8_t>& b, const RawEntry& e) {
    std::vector<std::uint8_t> out(e.size);
    z_stream z{};
    // Negative window bits select raw deflate, which is how ZIP stores it, with no zlib header or
    // checksum. The entry's method is not consulted, so this suits deflated entries only.
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(b.data() + e.data_offset);
    z.avail_in = e.compressed_size;
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    // The stream must end exactly at the declared size. If 100 real bytes are declared as 90, the
    // output fills before the stream ends; declared as 110, total_out falls short. Both give an
    // empty vector, as does an empty entry.
    if (rc != Z_STREAM_END || z.total_out != out.size()) return {};
    return out;
}

inline std::string raw_deflate(std::string_view data) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single Z_FINISH call has room for the whole
    // stream; the unused tail is cut off afterwards.
    std::string out(deflateBound(&z, uLong(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// One entry of a hand-built archive. `declared_size` replaces the true
// uncompressed size in both headers when set.
struct CraftedEntry {
    CraftedEntry(std::string name_, std::string data_, bool deflate_ = true,
                 std::optional<std::uint32_t> declared_size_ = std::nullopt)
        : name(std::move(name_)), data(std::move(data_)), deflate(deflate_), declared_size(declared_size_) {}
    std::string name;
    std::string data;
    bool deflate;
    std::optional<std::uint32_t> declared_size;
};

// Only the low 16 bits of v are written, low byte first.
inline void put16(std::string& s, std::uint32_t v) {
    s += char(v & 0xff);
    s += char(v >> 8 & 0xff);
}
inline void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

inline std::string craft_archive(const std::vector<CraftedEntry>& entries) {
    std::string out, central;
    for (const CraftedEntry& e : entries) {
        const std::string body = e.deflate ? raw_deflate(e.data) : e.data;
        // The checksum covers the real uncompressed data, even when declared_size overrides the
        // length.
        const auto crc =
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        const std::uint32_t size = e.declared_size.value_or(std::uint32_t(e.data.size()));
        // Taken before the local header is appended, since the central record must point at that
        // header's first byte.
        const auto offset = std::uint32_t(out.size());
        // Both headers share these 26 bytes in the same order. With its signature the local header
        // comes to 30 bytes, and the central one, with its further fields, to 46, the sizes
        // parse_archive steps over.
        auto common = [&](std::string& s) {
            put16(s, 20);  // version needed
            put16(s, 0);   // flags
            put16(s, e.deflate ? 8 : 0);
            put16(s, 0);
            // A DOS date packs day, month and years since 1980: 0x21 is month 1, day 1, year 0, so
            // 1 January 1980. Zero would name month 0 and day 0.
            put16(s, 0x21);
            put32(s, crc);
            put32(s, std::uint32_t(body.size()));
            put32(s, size);
            put16(s, std::uint32_t(e.name.size()));
            put16(s, 0);  // extra
        };
        put32(out, 0x04034b50);
        common(out);
        out += e.name;
        out += body;
        put32(central, 0x02014b50);
        put16(central, 0x0314);  // made by Unix
        common(central);
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        // A Unix mode lives in the upper 16 bits: a regular file with permissions rw-r--r--. The
        // unsigned suffix matters, as the shifted value does not fit a signed int.
        put32(central, 0100644u << 16);
        put32(central, offset);
        central += e.name;
    }
    const auto central_offset = std::uint32_t(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count appears twice, for this disk and for the whole archive; parse_archive reads the
    // second.
    put16(out, std::uint32_t(entries.size()));
    put16(out, std::uint32_t(entries.size()));
    put32(out, std::uint32_t(central.size()));
    put32(out, central_offset);
    put16(out, 0);
    return out;
}

}  // namespace vantrelo::ziptest
