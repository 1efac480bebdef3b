// UTF-8 decoding and white space as the text layout sees them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vantrelo/utf8.h"

namespace vantrelo {

// Decodes UTF-8; each malformed byte becomes U+FFFD.
std::u32string decode_utf8(std::string_view text);
// At most `max_chars` characters decoded from the start of the text.
std::u32string decode_utf8_prefix(std::string_view text, std::size_t max_chars);
std::string encode_utf8(std::u32string_view text);

std::u32string_view trim_white_space_end(std::u32string_view text);
std::u32string_view trim_white_space(std::u32string_view text);

// Cuts a text into lines at line feeds; a carriage return just before a line
// feed belongs to the break, and a final line feed makes no extra empty line.
std::vector<std::u32string_view> split_source_lines(std::u32string_view text);

}  // namespace vantrelo
