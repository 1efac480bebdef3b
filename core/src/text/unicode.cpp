/*
 * Turns UTF-8 into 32-bit characters and back, and trims and splits the decoded text. Decoding and
 * encoding build new strings, while trimming and splitting return views into the caller's buffer,
 * which must outlive them.
 */
#include "text/unicode.h"

#include <algorithm>

namespace vantrelo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `i`, advancing it; malformed input takes one byte.
char32_t decode_one(std::string_view s, std::size_t& i) {
    if (const auto c = utf8_char_at(s, i)) {
        i += c->length;
        return c->code_point;
    }
    ++i;
    return kReplacement;
}

}  // namespace

std::u32string decode_utf8_prefix(std::string_view text, std::size_t max_chars) {
    std::u32string out;
    // A character takes at least one byte, so the byte count bounds the result and a huge limit
    // reserves no more than that.
    out.reserve(std::min(text.size(), max_chars));
    std::size_t i = 0;
    while (i < text.size() && out.size() < max_chars) out.push_back(decode_one(text, i));
    return out;
}

std::u32string decode_utf8(std::string_view text) {
    // The byte count as limit never cuts the text short.
    return decode_utf8_prefix(text, text.size());
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) append_utf8(out, c);
    return out;
}

std::u32string_view trim_white_space_end(std::u32string_view text) {
    while (!text.empty() && is_unicode_white_space(text.back())) text.remove_suffix(1);
    return text;
}

std::u32string_view trim_white_space(std::u32string_view text) {
    text = trim_white_space_end(text);
    while (!text.empty() && is_unicode_white_space(text.front())) text.remove_prefix(1);
    return text;
}

// "a\r\n\nb\n" gives "a", an empty line and "b". Empty lines still point into the text, so a
// caller can work out their offset.
std::vector<std::u32string_view> split_source_lines(std::u32string_view text) {
    std::vector<std::u32string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t feed = text.find(U'\n', start);
        std::size_t end = feed == std::u32string_view::npos ? text.size() : feed;
        std::u32string_view line = text.substr(start, end - start);
        // A carriage return at the end of the text, with no line feed after it, stays in the line.
        if (feed != std::u32string_view::npos && !line.empty() && line.back() == U'\r') line.remove_suffix(1);
        lines.push_back(line);
        if (feed == std::u32string_view::npos) break;
        start = feed + 1;
    }
    return lines;
}

}  // namespace vantrelo
