// UTF-8 checks shared by the reader (strings must be valid) and the writer
// (a document with broken text would not read back).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrelo::json {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(std::string_view text);
// Appends a code point below 0x110000 that is not a surrogate.
void append_utf8(std::string& out, std::uint32_t cp);

}  // namespace vantrelo::json
