// One zlib stream (level 1) of a large image, compressed in bands of rows on
// several threads. Each band is deflated on its own and ended on a byte
// boundary; the bands are joined in order under one zlib header and one
// Adler-32 of the whole input. The bytes depend only on the input and the band
// height, never on the number of threads or their timing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace vantrelo::export_detail {

// Fills rows [first, first + count) of the input, `row_bytes` each, into `out`.
// Called concurrently for different bands.
using BandFiller = std::function<void(std::uint32_t first, std::uint32_t count, std::uint8_t* out)>;

struct DeflateError {
    bool finishing = false;  // the failure came while ending the stream
    std::string reason;
};

// The band height used for rows of `row_bytes`: about half a megabyte of input.
std::uint32_t deflate_band_rows(std::size_t row_bytes);

// The bands run on the library's shared worker pool (parallel_for).
std::expected<std::vector<std::uint8_t>, DeflateError> deflate_rows(std::uint32_t rows, std::size_t row_bytes,
                                                                    const BandFiller& fill);

}  // namespace vantrelo::export_detail
