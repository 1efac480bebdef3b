// UTF-8 as every part of the system reads and writes it: well-formed means no
// overlong forms, no surrogates and nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrelo {

// The character that starts at byte `pos` with its length in bytes; none when
// the bytes there are not a well-formed sequence (or `pos` is past the end).
struct Utf8Char {
    char32_t code_point = 0;
    std::size_t length = 0;
};
std::optional<Utf8Char> utf8_char_at(std::string_view text, std::size_t pos);

// True when the whole text is well-formed.
bool is_valid_utf8(std::string_view text);

// Unicode White_Space: tabs, line breaks, spaces, no-break and ideographic spaces.
bool is_unicode_white_space(char32_t c);

// Appends a code point below 0x110000 that is not a surrogate.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace vantrelo
