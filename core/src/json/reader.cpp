// Tokenizer: every position rule of the document messages lives here.
#include "json/reader.h"

#include <bit>
#include <charconv>
#include <cstring>

#include <fmt/format.h>

#include "json/number_format.h"
#include "json/scan.h"
#include "vantrelo/utf8.h"

namespace vantrelo::json {

namespace {

// Takes an int so that the -1 which peek() and peek_ws() give at the end of the text can be passed
// in and simply is no digit.
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// Gives 0 to 15, or -1 for a byte that is no hex digit. Both letter cases count, so 'f' and 'F'
// give 15.
int hex_digit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Shared by read_string and skip_string, which report the same text at different offsets.
constexpr const char* kControlInString = "control character (\\u0000-\\u001F) found while parsing a string";

}  // namespace

// ---------------------------------------------------------------------------
// White space: the pretty form's indents are long runs of blanks.

int Reader::skip_blanks() {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    while (p_ < end_) {
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return c;
        ++p_;
        // The word step needs eight bytes left, so the memcpy never reads past end_. It is passed
        // over on big-endian machines, where the lowest bits of w would not belong to the first
        // byte.
        while (std::endian::native == std::endian::little && end_ - p_ >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p_, 8);
            if (const std::uint64_t other = w ^ kBlanks; other != 0) {
                // The XOR turns each blank into a zero byte, so the trailing zero bits divided by
                // 8 count the leading blanks. Three blanks and then a quote (0x22 ^ 0x20 = 0x02)
                // give 25 zero bits, and p_ moves by 3. The byte found may be a line feed or tab,
                // which the outer loop then judges.
                p_ += std::countr_zero(other) >> 3;  // the blanks before the first other byte
                break;
            }
            p_ += 8;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Errors

bool Reader::fail(std::string message) {
    // The first error wins: a later call changes neither message nor offset, so callers can unwind
    // through further fail calls without hiding the cause.
    if (failed_) return false;
    failed_ = placed_ = true;
    error_offset_ = offset();
    message_ = std::move(message);
    return false;
}

bool Reader::fail_peek(std::string message) {
    if (failed_) return false;
    failed_ = placed_ = true;
    // The byte at p_ is counted as well, but never beyond the text. In {"a" 1} the missing colon
    // is noticed with five bytes read, so the error lies at offset 6, on the 1 itself.
    error_offset_ = std::min(offset() + 1, std::size_t(end_ - begin_));
    message_ = std::move(message);
    return false;
}

bool Reader::fail_unplaced(std::string message) {
    if (failed_) return false;
    failed_ = true;
    placed_ = false;
    message_ = std::move(message);
    return false;
}

void Reader::place_error() {
    // Does nothing when there is no error or the error already has its place, so it can be called
    // on every path out of a record.
    if (failed_ && !placed_) {
        placed_ = true;
        error_offset_ = offset();
    }
}

std::string Reader::error_text() const {
    // Lines count from 1 and columns count bytes, not characters, since the last line feed. An
    // offset right behind a line feed is therefore column 0 of the next line.
    std::size_t line = 1, column = 0;
    // An error that never got a place is reported where the reader stands now.
    const std::size_t upto = placed_ ? error_offset_ : offset();
    for (std::size_t i = 0; i < upto; ++i) {
        if (begin_[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return fmt::format("{} at line {} column {}", message_, line, column);
}

bool Reader::enter() {
    // The counter starts at 128 and the call that brings it to 0 fails, so at most 127 levels are
    // open at once. Each successful enter needs its leave, or neighbouring records would use up
    // the depth together. skip_value does not draw on this counter.
    if (--remaining_depth_ == 0) return fail_peek("recursion limit exceeded");
    return true;
}

bool Reader::count_list_entry() {
    // The count runs over the whole reader and never goes down when a list ends. Entry 2,000,000
    // is still accepted and the one after it fails.
    if (++list_entries_ > kMaxListEntries)
        return fail_peek(
            fmt::format("too many list entries: the document holds more than {}", kMaxListEntries));
    return true;
}

// ---------------------------------------------------------------------------
// Words, strings, numbers

bool Reader::expect_word(std::string_view rest) {
    for (char expected : rest) {
        if (p_ >= end_) return fail("EOF while parsing a value");
        // The byte is consumed before it is compared, so a wrong one counts as read: for "nuxl"
        // the error lies behind the x, at offset 3.
        if (*p_++ != expected) return fail("expected ident");
    }
    return true;
}

bool Reader::hex4(std::uint32_t& value) {
    // With fewer than four bytes left the remaining ones are not looked at. Moving p_ to the end
    // places the error there, even if one of those bytes is no hex digit.
    if (end_ - p_ < 4) {
        p_ = end_;
        return fail("EOF while parsing a string");
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hex_digit(static_cast<unsigned char>(*p_++));
        if (h < 0) return fail("invalid escape");
        value = value << 4 | std::uint32_t(h);
    }
    return true;
}

bool Reader::read_escape(std::string& scratch) {
    // Expects p_ just behind the backslash and appends the decoded character to scratch. After a
    // failure scratch holds only part of the string, and read_string gives up with it.
    if (p_ >= end_) return fail("EOF while parsing a string");
    switch (*p_++) {
        case '"':
            scratch.push_back('"');
            return true;
        case '\\':
            scratch.push_back('\\');
            return true;
        case '/':
            scratch.push_back('/');
            return true;
        case 'b':
            scratch.push_back('\b');
            return true;
        case 'f':
            scratch.push_back('\f');
            return true;
        case 'n':
            scratch.push_back('\n');
            return true;
        case 'r':
            scratch.push_back('\r');
            return true;
        case 't':
            scratch.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            return fail("invalid escape");
    }
    std::uint32_t n = 0;
    if (!hex4(n)) return false;
    // A value from the low surrogate range cannot begin a pair, so it is refused before the
    // pairing below.
    if (n >= 0xDC00 && n <= 0xDFFF) return fail("lone leading surrogate in hex escape");
    if (n >= 0xD800 && n <= 0xDBFF) {
        // A high surrogate needs "\u" next; the first byte that departs is consumed.
        if (p_ >= end_) return fail("EOF while parsing a string");
        if (*p_++ != '\\') return fail("unexpected end of hex escape");
        if (p_ >= end_) return fail("EOF while parsing a string");
        if (*p_++ != 'u') return fail("unexpected end of hex escape");
        std::uint32_t n2 = 0;
        if (!hex4(n2)) return false;
        if (n2 < 0xDC00 || n2 > 0xDFFF) return fail("lone leading surrogate in hex escape");
        n = ((n - 0xD800) << 10 | (n2 - 0xDC00)) + 0x10000;
    }
    append_utf8(scratch, n);
    return true;
}

bool Reader::read_string(std::string_view& out, std::string& scratch) {
    // Nothing is copied until the first escape, so a plain string is returned as a view into the
    // text. From the first escape on, scratch collects the pieces, and start marks the first byte
    // not yet copied.
    const char* start = p_;
    bool copied = false;
    std::uint64_t high = 0;
    for (;;) {
        p_ = scan_plain(p_, end_, high);
        if (p_ >= end_) return fail("EOF while parsing a string");
        const char c = *p_;
        if (c == '"') {
            if (copied) {
                scratch.append(start, p_);
                out = scratch;
            } else {
                out = std::string_view(start, std::size_t(p_ - start));
            }
            ++p_;
            // The check covers the decoded text and comes after the closing quote was consumed, so
            // this error lies behind the quote, not at the bad byte. high lives across the whole
            // loop, and the check is left out while it is 0.
            if (high && !is_valid_utf8(out)) return fail("invalid unicode code point");
            return true;
        }
        if (c == '\\') {
            if (!copied) {
                // Cleared here and not on entry, so a string without escapes leaves scratch as it
                // was. For a\nb the pieces are a, the line feed, and then b, which is appended at
                // the closing quote.
                scratch.clear();
                copied = true;
            }
            scratch.append(start, p_);
            ++p_;
            if (!read_escape(scratch)) return false;
            start = p_;
            continue;
        }
        ++p_;
        return fail(kControlInString);
    }
}

bool Reader::skip_string() {
    std::uint64_t ignored = 0;
    for (;;) {
        p_ = scan_plain(p_, end_, ignored);
        if (p_ >= end_) return fail("EOF while parsing a string");
        const char c = *p_;
        if (c == '"') {
            ++p_;
            return true;
        }
        // In a skipped string the control byte itself is not counted: the error
        // points at the byte before it (on its own line, for a line feed).
        if (c != '\\') return fail(kControlInString);
        ++p_;
        if (p_ >= end_) return fail("EOF while parsing a string");
        switch (*p_++) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                break;
            case 'u': {
                std::uint32_t ignored;
                if (!hex4(ignored)) return false;
                break;
            }
            default:
                return fail("invalid escape");
        }
    }
}

// Reads a number at '-' or a digit. checked: the value is wanted, so the end of
// the text counts as an early end and the range is checked; skipped numbers
// only need to be well formed.
bool Reader::scan_number(bool checked, Number* out) {
    // One pass checks the form and sums the integer digits; a value is produced only when out is
    // set. *p_ is read at once, so the caller must already have seen a '-' or a digit here.
    const char* start = p_;
    const char* const eof_message = checked ? "EOF while parsing a value" : "invalid number";
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ >= end_) return fail(eof_message);
    const char first = *p_++;
    std::uint64_t significand = 0;
    bool too_long = false;
    bool nonzero = first >= '1' && first <= '9';  // some digit before the exponent is not 0
    if (first == '0') {
        // A leading 0 must stand alone: 012 fails at the 1.
        if (is_digit(peek())) return fail_peek("invalid number");
    } else if (first >= '1' && first <= '9') {
        significand = std::uint64_t(first - '0');
        while (p_ < end_ && is_digit(*p_)) {
            const std::uint64_t d = std::uint64_t(*p_ - '0');
            // Tests before multiplying whether the next digit still fits. With 1844674407370955161
            // read so far, a 5 gives exactly UINT64_MAX and passes, while a 6 sets too_long. After
            // that significand may wrap, which does no harm because the number is then treated as
            // a float and parsed from its text.
            if (significand > (UINT64_MAX - d) / 10) too_long = true;
            significand = significand * 10 + d;
            ++p_;
        }
    } else {
        return fail("invalid number");
    }
    bool is_float = too_long;
    if (peek() == '.') {
        ++p_;
        if (!is_digit(peek()))
            return fail_peek(at_end() && checked ? "EOF while parsing a value" : "invalid number");
        for (; p_ < end_ && is_digit(*p_); ++p_) nonzero |= *p_ != '0';
        is_float = true;
    }
    if (peek() == 'e' || peek() == 'E') {
        ++p_;
        bool negative_exp = false;
        if (peek() == '+' || peek() == '-') negative_exp = *p_++ == '-';
        if (p_ >= end_) return fail(eof_message);
        if (!is_digit(*p_)) {
            ++p_;
            return fail("invalid number");
        }
        // The exponent digit at which the exponent first exceeds the 32-bit range.
        const char* overflow = nullptr;
        std::int64_t exp = 0;
        for (; p_ < end_ && is_digit(*p_); ++p_) {
            // Further digits are stepped over but not summed, so exp stays within its 64 bits
            // while p_ still reaches the end of the number.
            if (overflow) continue;
            exp = exp * 10 + (*p_ - '0');
            if (exp > INT32_MAX) overflow = p_;
        }
        // A wanted number with a nonzero significand and such a positive
        // exponent is out of range, and the reader stops at that digit.
        if (out && overflow && !negative_exp && nonzero) {
            p_ = overflow + 1;
            return fail("number out of range");
        }
        is_float = true;
    }
    if (!out) return true;
    if (!is_float) {
        if (!negative) {
            out->kind = Number::Kind::Unsigned;
            out->u = significand;
            return true;
        }
        // -0 falls through to the float branch, where its sign survives. A magnitude of 2^63 is
        // the largest that fits: 0 - significand wraps to the bit pattern of the smallest int64.
        // -9223372036854775809 no longer fits and becomes a float.
        if (significand != 0 && significand <= (std::uint64_t(1) << 63)) {
            out->kind = Number::Kind::Signed;
            out->i = static_cast<std::int64_t>(0 - significand);
            return true;
        }
    }
    out->kind = Number::Kind::Float;
    double value = 0;
    // Converts the text itself, minus sign included, since significand lacks the fraction and may
    // have wrapped.
    const auto res = std::from_chars(start, p_, value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large, or too small to be told from zero: the decimal exponent of
        // the first significant digit decides.
        const char* q = start + (negative ? 1 : 0);
        // index counts digits without the point, lead is the index of the first nonzero digit, and
        // int_digits is the count before the point, or -1 when there is none.
        std::int64_t index = 0, lead = -1, int_digits = -1;
        for (; q < p_ && *q != 'e' && *q != 'E'; ++q) {
            if (*q == '.') {
                int_digits = index;
                continue;
            }
            if (lead < 0 && *q != '0') lead = index;
            ++index;
        }
        const std::int64_t n_int = int_digits < 0 ? index : int_digits;
        std::int64_t exp = 0;
        if (q < p_) {
            ++q;
            bool neg_exp = false;
            if (*q == '+' || *q == '-') neg_exp = *q++ == '-';
            // The cap keeps exp from overflowing on a very long exponent; only its sign and rough
            // size matter here.
            for (; q < p_; ++q) exp = std::min<std::int64_t>(exp * 10 + (*q - '0'), 1'000'000'000);
            if (neg_exp) exp = -exp;
        }
        // 12e400 has n_int 2 and lead 0, so its first digit stands at 2 - 1 - 0 + 400 = 401 and
        // the number is too large. 0.001e-400 has n_int 1 and lead 3, which gives -403, so it
        // becomes zero with its sign kept.
        if (lead >= 0 && n_int - 1 - lead + exp >= 0) return fail("number out of range");
        value = negative ? -0.0 : 0.0;
    }
    out->f = value;
    return true;
}

bool Reader::read_number(Number& out) {
    return scan_number(true, &out);
}

// ---------------------------------------------------------------------------
// Punctuation

bool Reader::next_key(bool& first, bool& has_key) {
    // The caller sets first to true for a new object and passes the same variable each time. A
    // closing brace is reported but left in place for end_object. A comma is accepted only once a
    // member has been read, so {,"a":1} ends at "key must be a string".
    int c = peek_ws();
    if (c == '}') {
        has_key = false;
        return true;
    }
    if (c == ',' && !first) {
        ++p_;
        c = peek_ws();
    } else if (c < 0) {
        return fail_peek("EOF while parsing an object");
    } else if (first) {
        first = false;
    } else {
        return fail_peek("expected `,` or `}`");
    }
    if (c == '"') {
        ++p_;
        has_key = true;
        return true;
    }
    // A brace that ends the object has returned above, so one seen here follows a comma.
    if (c == '}') return fail_peek("trailing comma");
    if (c < 0) return fail_peek("EOF while parsing a value");
    return fail_peek("key must be a string");
}

bool Reader::colon() {
    const int c = peek_ws();
    if (c == ':') {
        ++p_;
        return true;
    }
    return fail_peek(c < 0 ? "EOF while parsing an object" : "expected `:`");
}

bool Reader::next_item(bool& first, bool& has_item) {
    // Works like next_key, except that the first byte of an item is not consumed, because the
    // item's own reader needs it. The closing bracket is left for end_array.
    int c = peek_ws();
    if (c == ']') {
        has_item = false;
        return true;
    }
    if (c == ',' && !first) {
        ++p_;
        c = peek_ws();
    } else if (c < 0) {
        return fail_peek("EOF while parsing a list");
    } else if (first) {
        first = false;
    } else {
        return fail_peek("expected `,` or `]`");
    }
    if (c == ']') return fail_peek("trailing comma");
    if (c < 0) return fail_peek("EOF while parsing a value");
    has_item = true;
    return true;
}

bool Reader::end_object() {
    const int c = peek_ws();
    if (c == '}') {
        ++p_;
        return true;
    }
    if (c == ',') return fail_peek("trailing comma");
    return fail_peek(c < 0 ? "EOF while parsing an object" : "trailing characters");
}

bool Reader::end_array() {
    int c = peek_ws();
    if (c == ']') {
        ++p_;
        return true;
    }
    // Looks behind the comma to tell two cases apart: when a two-element array is expected, [1,2,]
    // has a trailing comma and [1,2,3] has trailing characters. end_object does not look further
    // and fails at the comma.
    if (c == ',') {
        ++p_;
        c = peek_ws();
        return fail_peek(c == ']' ? "trailing comma" : "trailing characters");
    }
    return fail_peek(c < 0 ? "EOF while parsing a list" : "trailing characters");
}

// ---------------------------------------------------------------------------
// Skipping: an explicit stack of open brackets, never the call stack.

bool Reader::skip_value() {
    // Each turn of the outer loop reads one value or opening bracket, and the inner loop then
    // closes what ends there. For {"a":[1]} the brace is pushed and the key skipped, the bracket
    // is pushed, 1 is read, and then ] and } are popped in one inner run, which empties the stack
    // and ends the skip.
    std::string open;  // enclosing brackets, innermost last
    for (;;) {
        const int c = peek_ws();
        bool opened = false;
        switch (c) {
            case -1:
                return fail_peek("EOF while parsing a value");
            case 'n':
                ++p_;
                if (!expect_word("ull")) return false;
                break;
            case 't':
                ++p_;
                if (!expect_word("rue")) return false;
                break;
            case 'f':
                ++p_;
                if (!expect_word("alse")) return false;
                break;
            case '"':
                ++p_;
                if (!skip_string()) return false;
                break;
            case '[':
            case '{':
                open.push_back(char(c));
                ++p_;
                opened = true;
                break;
            default:
                if (c == '-' || is_digit(c)) {
                    if (!scan_number(false, nullptr)) return false;
                    break;
                }
                return fail_peek("expected value");
        }
        // A scalar outside of any bracket is the whole value. Past this line open is not empty,
        // which open.back() below relies on.
        if (open.empty()) return true;
        // After a value (or an opening bracket): close what ends here, then step
        // to the next member or item.
        bool accept_comma = !opened;
        for (;;) {
            const int d = peek_ws();
            const char frame = open.back();
            if (d == ',' && accept_comma) {
                ++p_;
                const int after = peek_ws();
                // Only the bracket that matches the innermost frame makes this a trailing comma.
                // Any other byte is left for the next turn to judge.
                if ((after == ']' && frame == '[') || (after == '}' && frame == '{'))
                    return fail_peek("trailing comma");
                break;
            }
            if ((d == ']' && frame == '[') || (d == '}' && frame == '{')) {
                ++p_;
                open.pop_back();
                if (open.empty()) return true;
                accept_comma = true;
                continue;
            }
            if (d < 0)
                return fail_peek(frame == '[' ? "EOF while parsing a list" : "EOF while parsing an object");
            // After a complete value this byte should have been a comma or the closing bracket.
            // Right behind an opening bracket it is instead the start of the first key or item, so
            // the loop is left without an error.
            if (accept_comma) return fail_peek(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`");
            break;
        }
        // Key and colon are consumed here, so the outer loop begins at a value for objects and
        // arrays alike.
        if (open.back() == '{') {
            const int k = peek_ws();
            if (k < 0) return fail_peek("EOF while parsing an object");
            if (k != '"') return fail_peek("key must be a string");
            ++p_;
            if (!skip_string()) return false;
            if (!colon()) return false;
        }
    }
}

// ---------------------------------------------------------------------------
// Invalid types

std::string describe_number(const Number& n) {
    switch (n.kind) {
        case Number::Kind::Unsigned:
            return fmt::format("integer `{}`", n.u);
        case Number::Kind::Signed:
            return fmt::format("integer `{}`", n.i);
        case Number::Kind::Float:
            // Uses the document's own float form, so 612.0 is shown with its ".0" and cannot be
            // mistaken for an integer.
            return fmt::format("floating point `{}`", f64_text(n.f));
    }
    return {};
}

std::string describe_string(std::string_view s) {
    std::string out = "string \"";
    // Reading the bytes as unsigned keeps those from 0x80 up out of the control range below, so
    // multi-byte UTF-8 characters pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case 0:
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += fmt::format("\\u{{{:x}}}", c);
                else
                    out.push_back(char(c));
        }
    }
    out.push_back('"');
    return out;
}

bool Reader::invalid_type(std::string_view expected) {
    // Always returns false, so callers can return its result. A scalar is read in full first, and
    // if it is malformed, that error stands instead of the type mismatch.
    std::string what;
    const int c = peek_ws();
    switch (c) {
        case 'n':
            ++p_;
            if (!expect_word("ull")) return false;
            what = "null";
            break;
        case 't':
            ++p_;
            if (!expect_word("rue")) return false;
            what = "boolean `true`";
            break;
        case 'f':
            ++p_;
            if (!expect_word("alse")) return false;
            what = "boolean `false`";
            break;
        case '"': {
            ++p_;
            std::string scratch;
            std::string_view s;
            if (!read_string(s, scratch)) return false;
            what = describe_string(s);
            break;
        }
        case '[':
            // Brackets are not consumed, so the error for an array or object lies just before its
            // opening bracket, while for a scalar it lies behind the last byte.
            what = "sequence";
            break;
        case '{':
            what = "map";
            break;
        default:
            if (c == '-' || is_digit(c)) {
                Number n;
                if (!read_number(n)) return false;
                what = describe_number(n);
                break;
            }
            return fail_peek("expected value");
    }
    return fail(fmt::format("invalid type: {}, expected {}", what, expected));
}

}  // namespace vantrelo::json
