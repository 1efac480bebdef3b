/*
 * Converts between UTF-8 bytes and code points and classifies white space. utf8_char_at is the
 * strict decoder, and is_valid_utf8 walks a text with it, skipping ASCII runs by the word.
 * append_utf8 goes the other way and expects a valid code point, since it checks nothing.
 */
#include "vantrelo/utf8.h"

#include <cstdint>
#include <cstring>

namespace vantrelo {

std::optional<Utf8Char> utf8_char_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    const std::size_t left = text.size() - pos;
    const unsigned char c = p[0];
    if (c < 0x80) return Utf8Char{c, 1};
    // Tests the bound before reading, so a sequence cut off by the end of the text fails like a
    // malformed one.
    auto cont = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    // C0 and C1 are left out because they could only start overlong forms of ASCII. C3 A9 gives 3
    // << 6 | 0x29 = U+00E9.
    if (c >= 0xC2 && c <= 0xDF) {
        if (!cont(1)) return std::nullopt;
        return Utf8Char{char32_t(c & 0x1F) << 6 | (p[1] & 0x3F), 2};
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return std::nullopt;
        if (c == 0xE0 && p[1] < 0xA0) return std::nullopt;  // overlong
        if (c == 0xED && p[1] > 0x9F) return std::nullopt;  // surrogates
        return Utf8Char{char32_t(c & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F), 3};
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return std::nullopt;
        if (c == 0xF0 && p[1] < 0x90) return std::nullopt;  // overlong
        if (c == 0xF4 && p[1] > 0x8F) return std::nullopt;  // above U+10FFFF
        return Utf8Char{char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
                            (p[3] & 0x3F),
                        4};
    }
    return std::nullopt;
}

bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII runs eight bytes at a time.
        if (text.size() - i >= 8) {
            std::uint64_t w;
            // memcpy allows an unaligned address. Byte order does not matter, as the mask tests
            // the top bit of each byte.
            std::memcpy(&w, text.data() + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const auto c = utf8_char_at(text, i);
        if (!c) return false;
        // The length is at least 1, so the loop moves on.
        i += c->length;
    }
    return true;
}

bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | cp >> 6));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out.push_back(char(0xE0 | cp >> 12));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | cp >> 18));
        out.push_back(char(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

}  // namespace vantrelo
