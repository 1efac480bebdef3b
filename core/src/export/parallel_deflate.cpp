/*
 * Deflates bands of rows in parallel and joins them into one zlib stream. Each task writes only to
 * its own slot in the bands vector, so no lock is needed. Once parallel_for has returned, the
 * calling thread checks the slots in row order, reports the first error, or else concatenates the
 * data and combines the checksums.
 */
#include "export/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

#include "thread_pool.h"

namespace vantrelo::export_detail {

namespace {

constexpr std::size_t kBandInput = std::size_t(1) << 19;

std::string zlib_reason(const z_stream& stream, int code) {
    if (stream.msg) return stream.msg;
    const char* text = zError(code);
    return text && *text ? text : "unknown error";
}

struct Band {
    std::vector<std::uint8_t> out;  // raw deflate data, ending on a byte boundary
    // 1 is the Adler-32 of no data.
    uLong adler = 1;
    std::size_t input_size = 0;
    std::optional<DeflateError> error;
};

void compress_band(std::uint32_t first, std::uint32_t count, bool last, std::size_t row_bytes,
                   const BandFiller& fill, std::vector<std::uint8_t>& input, Band& band) {
    const std::size_t size = std::size_t(count) * row_bytes;
    input.resize(size);
    if (count > 0) fill(first, count, input.data());
    band.input_size = size;
    band.adler = adler32_z(1, input.data(), size);

    z_stream stream{};
    // Negative window bits ask for raw deflate with a 32 KiB window; deflate_rows adds the single
    // header and checksum itself.
    int rc = deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        band.error = DeflateError{false, zlib_reason(stream, rc)};
        return;
    }
    band.out.resize(deflateBound(&stream, uLong(size)) + 64);
    stream.next_in = input.data();
    stream.avail_in = uInt(size);
    // A band that is not the last ends with a sync flush: an empty stored
    // block that leaves the data byte-aligned for the next band to follow.
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        // The position is recomputed from total_out on each pass because a resize may move the
        // buffer.
        stream.next_out = band.out.data() + stream.total_out;
        stream.avail_out = uInt(band.out.size() - stream.total_out);
        rc = deflate(&stream, flush);
        if (last && rc == Z_STREAM_END) break;
        // Space left over shows that the flush is complete. With avail_out at 0 more output may be
        // pending, so the buffer grows and deflate runs again.
        if (!last && rc == Z_OK && stream.avail_in == 0 && stream.avail_out > 0) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            band.error = DeflateError{last, zlib_reason(stream, rc)};
            deflateEnd(&stream);
            return;
        }
        band.out.resize(band.out.size() * 2);
    }
    band.out.resize(stream.total_out);
    deflateEnd(&stream);
}

}  // namespace

// Rows of 6000 bytes give 524288 / 6000 = 87 rows. A row longer than kBandInput gets a band to
// itself, and a zero length is raised to 1 to avoid dividing by zero.
std::uint32_t deflate_band_rows(std::size_t row_bytes) {
    return std::uint32_t(std::max<std::size_t>(1, kBandInput / std::max<std::size_t>(row_bytes, 1)));
}

std::expected<std::vector<std::uint8_t>, DeflateError> deflate_rows(std::uint32_t rows, std::size_t row_bytes,
                                                                    const BandFiller& fill) {
    const std::uint32_t band_rows = deflate_band_rows(row_bytes);
    // Rounds up: 200 rows in bands of 87 make 3 bands, the last of 26 rows. Zero rows still need
    // one band, to supply the final deflate block.
    const std::size_t band_count = rows == 0 ? 1 : (std::size_t(rows) + band_rows - 1) / band_rows;
    std::vector<Band> bands(band_count);

    parallel_for(band_count, 1, [&](std::size_t begin, std::size_t end) {
        std::vector<std::uint8_t> input;
        for (std::size_t b = begin; b < end; ++b) {
            const bool last = b + 1 == band_count;
            try {
                const std::uint32_t first = std::uint32_t(b * band_rows);
                const std::uint32_t count = rows == 0 ? 0 : std::min(band_rows, rows - first);
                compress_band(first, count, last, row_bytes, fill, input, bands[b]);
            } catch (const std::bad_alloc&) {
                bands[b].error = DeflateError{last, "insufficient memory"};
            }
        }
    });

    std::size_t total = 2 + 4;
    for (const Band& band : bands) {
        if (band.error) return std::unexpected(*band.error);
        total += band.out.size();
    }
    std::vector<std::uint8_t> stream;
    stream.reserve(total);
    // CMF 0x78 (deflate, 32 KiB window), FLG 0x01 (fastest level, check bits).
    stream.push_back(0x78);
    // Together the bytes read 0x7801 = 30721 = 31 × 991; zlib requires a multiple of 31.
    stream.push_back(0x01);
    uLong adler = bands.front().adler;
    for (std::size_t b = 0; b < band_count; ++b) {
        stream.insert(stream.end(), bands[b].out.begin(), bands[b].out.end());
        // Combining depends on order and needs the uncompressed length of the band being appended.
        if (b > 0) adler = adler32_combine(adler, bands[b].adler, z_off_t(bands[b].input_size));
        // Swapping with an empty vector frees the band's memory at once, which clear() would not.
        std::vector<std::uint8_t>().swap(bands[b].out);
    }
    // zlib stores the checksum with its most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(std::uint8_t(adler >> shift));
    return stream;
}

}  // namespace vantrelo::export_detail
