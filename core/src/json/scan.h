// The one byte scan shared by the reader and the writer: where a run of string
// text that needs no escape ends.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace vantrelo::json {

inline bool ends_plain_run(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20;
}

// First byte at or after p that is a quote, a backslash or a control byte.
// `high` collects the top bits of the bytes passed over: without one the run
// is ASCII and needs no UTF-8 check.
inline const char* scan_plain(const char* p, const char* end, std::uint64_t& high) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t lo = 0x0101010101010101ull, hi = 0x8080808080808080ull;
        while (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            const std::uint64_t q = w ^ (lo * '"'), b = w ^ (lo * '\\');
            const std::uint64_t hit = (((q - lo) & ~q) | ((b - lo) & ~b) | ((w - lo * 0x20) & ~w)) & hi;
            if (hit) {
                const int k = std::countr_zero(hit) >> 3;
                if (k) high |= w & (~std::uint64_t(0) >> (64 - 8 * k)) & hi;
                return p + k;
            }
            high |= w & hi;
            p += 8;
        }
    }
    while (p < end && !ends_plain_run(static_cast<unsigned char>(*p)))
        high |= static_cast<unsigned char>(*p++) & 0x80;
    return p;
}

// The same without the top bits.
inline const char* scan_plain(const char* p, const char* end) {
    std::uint64_t ignored = 0;
    return scan_plain(p, end, ignored);
}

}  // namespace vantrelo::json
