// The one UTF-8 reader of the system: well-formed sequences and what is refused.
#include <gtest/gtest.h>

#include "vantrelo/utf8.h"

namespace vantrelo {
namespace {

// Runs one table through utf8_char_at, is_valid_utf8 and append_utf8, so that reading, checking
// and writing must agree on the same sequences.
TEST(Utf8, ReadsOneCharacterOrRefuses) {
    struct Case {
        const char* name;
        std::string_view bytes;
        char32_t code_point;  // 0: refused
        std::size_t length;
    };
    const Case cases[] = {
        {"ASCII", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", U'é', 2},
        {"three bytes", "\xE6\xBC\xAB", U'漫', 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"largest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"overlong two", "\xC0\xAF", 0, 0},
        {"overlong three", "\xE0\x80\xAF", 0, 0},
        {"overlong four", "\xF0\x80\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"lone continuation", "\x80", 0, 0},
        {"cut short", "\xE6\xBC", 0, 0},
        {"bad continuation", "\xE6\x41\xAB", 0, 0},
        {"F5 lead", "\xF5\x80\x80\x80", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = utf8_char_at(c.bytes, 0);
        // A length of 0 marks a refused row, since an accepted character has at least one byte.
        // Both functions must then refuse, and there is nothing to encode back.
        if (c.length == 0) {
            EXPECT_FALSE(got);
            EXPECT_FALSE(is_valid_utf8(c.bytes));
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->code_point, c.code_point);
        EXPECT_EQ(got->length, c.length);
        EXPECT_TRUE(is_valid_utf8(c.bytes));
        // Encoding the code point again must give the input bytes, so U+00E9 comes back as C3 A9
        // and not in a longer form.
        std::string encoded;
        append_utf8(encoded, c.code_point);
        EXPECT_EQ(encoded, c.bytes);
    }
    // Offset 3 is one past the last of three bytes, so no character starts there.
    EXPECT_FALSE(utf8_char_at("abc", 3));
    // Long ASCII runs and a bad byte after them.
    EXPECT_TRUE(is_valid_utf8("plain ascii text of some length é"));
    EXPECT_FALSE(is_valid_utf8("plain ascii text of some length \xFF"));
}

}  // namespace
}  // namespace vantrelo
