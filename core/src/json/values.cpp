// The scalar forms: numbers, flags, text, ids and instants.
#include <limits>

#include "json/date_time.h"
#include "json/fields.h"
#include "vantrelo/utf8.h"

namespace vantrelo::json {

namespace {

bool starts_number(int c) {
    return c == '-' || (c >= '0' && c <= '9');
}

// The shared start of every scalar reader: a value must follow.
bool value_follows(Reader& r, int& c) {
    // The byte is only peeked: number readers leave it for read_number, while text readers must
    // eat the opening quote before read_string.
    c = r.peek_ws();
    if (c < 0) return r.fail_peek("EOF while parsing a value");
    return true;
}

// Reads a number and narrows it to Int, leaving out untouched on failure. A number of kind Float
// is refused as a wrong type; an integer outside Int's range is a wrong value. For i32, 2147483648
// arrives as Unsigned, exceeds 2147483647 and takes the second message.
template <class Int>
bool read_integer(Reader& r, Int& out, const char* type) {
    int c;
    if (!value_follows(r, c)) return false;
    if (!starts_number(c)) return r.invalid_type(type);
    Number n;
    if (!r.read_number(n)) return false;
    switch (n.kind) {
        case Number::Kind::Unsigned:
            if (n.u <= std::uint64_t(std::numeric_limits<Int>::max())) {
                out = static_cast<Int>(n.u);
                return true;
            }
            break;
        case Number::Kind::Signed:
            // An unsigned Int refuses every Signed number. Only the lower bound is tested, so this
            // relies on Signed numbers never lying above Int's maximum.
            if (std::is_signed_v<Int> && n.i >= std::int64_t(std::numeric_limits<Int>::min())) {
                out = static_cast<Int>(n.i);
                return true;
            }
            break;
        case Number::Kind::Float:
            return r.fail(fmt::format("invalid type: {}, expected {}", describe_number(n), type));
    }
    return r.fail(fmt::format("invalid value: {}, expected {}", describe_number(n), type));
}

// Why a text is no id, for "UUID parsing failed: {}".
std::string uuid_reason(std::string_view s) {
    // Called once Uuid::parse has refused the text, to find the first fault to report. Only these
    // two lengths go on to the character checks.
    if (s.size() != 36 && s.size() != 32)
        return fmt::format("invalid length: expected 36 characters (or 32 without hyphens), found {}",
                           s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        // Hyphens belong only to the 36-character form; in the 32-character form one is reported
        // as an invalid character. Positions count from 1, so a missing first hyphen (i == 8) is
        // reported at 9.
        const bool dash_here = s.size() == 36 && (i == 8 || i == 13 || i == 18 || i == 23);
        if (dash_here && c != '-') return fmt::format("invalid group: expected `-` at {}", i + 1);
        if (!dash_here && !hex) {
            // Control bytes and bytes of multi-byte characters are not echoed: a single byte cut
            // from such a character would make the message itself broken UTF-8.
            if (static_cast<unsigned char>(c) < 0x80 && c >= 0x20)
                return fmt::format("invalid character: expected [0-9a-fA-F], found `{}` at {}", c, i + 1);
            return fmt::format("invalid character: expected [0-9a-fA-F] at {}", i + 1);
        }
    }
    // Reached when the length and every character pass these checks although the parser refused
    // the text.
    return "invalid UUID";
}

}  // namespace

bool read_value(Reader& r, double& out) {
    int c;
    if (!value_follows(r, c)) return false;
    if (!starts_number(c)) return r.invalid_type("f64");
    Number n;
    if (!r.read_number(n)) return false;
    // Any kind of number is accepted here, so an integer in the document also fills a double.
    out = n.as_double();
    return true;
}

bool read_value(Reader& r, std::uint32_t& out) {
    return read_integer(r, out, "u32");
}
bool read_value(Reader& r, std::int32_t& out) {
    return read_integer(r, out, "i32");
}

bool read_value(Reader& r, bool& out) {
    int c;
    if (!value_follows(r, c)) return false;
    if (c == 't') {
        // The first letter is eaten here, so expect_word is given only the rest. out is set before
        // that rest is checked and may have changed even when the result is false.
        r.eat();
        out = true;
        return r.expect_word("rue");
    }
    if (c == 'f') {
        r.eat();
        out = false;
        return r.expect_word("alse");
    }
    return r.invalid_type("a boolean");
}

bool read_value(Reader& r, std::string& out) {
    int c;
    if (!value_follows(r, c)) return false;
    if (c != '"') return r.invalid_type("a string");
    r.eat();
    std::string_view s;
    if (!r.read_string(s)) return false;
    // Copies the text, so out does not depend on how long the bytes behind the view last.
    out.assign(s);
    return true;
}

bool read_value(Reader& r, Uuid& out) {
    int c;
    if (!value_follows(r, c)) return false;
    if (c != '"') return r.invalid_type("a formatted UUID string");
    r.eat();
    std::string_view s;
    if (!r.read_string(s)) return false;
    const auto id = Uuid::parse(s);
    if (!id) return r.fail(fmt::format("UUID parsing failed: {}", uuid_reason(s)));
    out = *id;
    return true;
}

bool read_value(Reader& r, DateTime& out) {
    int c;
    if (!value_follows(r, c)) return false;
    if (c != '"') return r.invalid_type("an RFC 3339 formatted date and time string");
    r.eat();
    std::string_view s;
    if (!r.read_string(s)) return false;
    auto t = parse_date_time(s);
    // The parser's own error text becomes the reader's failure message.
    if (!t) return r.fail(std::move(t.error()));
    out = *t;
    return true;
}

// Accepts a variant as a plain string or as an object with that name as its one key and null as
// its value. index receives the position in names, so the order of names must match what the
// caller maps it to. In the object form index is set before the null and the closing brace are
// checked; use it only when the result is true.
bool read_enum(Reader& r, std::span<const std::string_view> names, std::size_t& index) {
    auto read_name = [&]() {
        r.eat();
        std::string_view s;
        if (!r.read_string(s)) return false;
        // The match is exact, including case, and the first equal name wins.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == s) {
                index = i;
                return true;
            }
        }
        std::string expected;
        if (names.size() == 2) {
            expected = fmt::format("`{}` or `{}`", names[0], names[1]);
        } else {
            expected = "one of ";
            for (std::size_t i = 0; i < names.size(); ++i)
                expected += fmt::format("{}`{}`", i ? ", " : "", names[i]);
        }
        return r.fail(fmt::format("unknown variant `{}`, expected {}", s, expected));
    };
    int c;
    if (!value_follows(r, c)) return false;
    if (c == '"') return read_name();
    if (c != '{') return r.fail_peek("expected value");
    // The object form: {"name": null}.
    if (!r.enter()) return false;
    // enter comes before the brace is eaten, and the leave further down pairs with it once the
    // null has been read.
    r.eat();
    if (!value_follows(r, c)) return false;
    if (c == '}') return r.invalid_type("variant identifier");
    if (c != '"') return r.fail_peek("key must be a string");
    // read_name eats the key's opening quote itself, so the quote must still be unread here.
    if (!read_name() || !r.colon()) return false;
    if (!value_follows(r, c)) return false;
    if (c != 'n') return r.invalid_type("unit");
    r.eat();
    if (!r.expect_word("ull")) return false;
    r.leave();
    c = r.peek_ws();
    // Only one member is allowed: with {"a": null, "b": null} the comma lands in the failure
    // below.
    if (c == '}') {
        r.eat();
        return true;
    }
    return r.fail(c < 0 ? "EOF while parsing an object" : "expected value");
}

// ---------------------------------------------------------------------------
// Writing

void write_value(Writer& w, double v, std::string_view field) {
    if (std::isfinite(v)) {
        w.f64(v);
    } else {
        // fail only records the message, so a null still goes out. It gives the pending key its
        // value and keeps the writer's separator state right for what follows.
        w.fail(fmt::format("field `{}` is not a finite number", field));
        w.null();
    }
}

// This and the next three writers cannot fail, so they ignore the field name that the others put
// into their messages.
void write_value(Writer& w, std::uint32_t v, std::string_view) {
    w.u32(v);
}
void write_value(Writer& w, std::int32_t v, std::string_view) {
    w.i32(v);
}
void write_value(Writer& w, bool v, std::string_view) {
    w.boolean(v);
}
void write_value(Writer& w, const Uuid& v, std::string_view) {
    w.uuid(v);
}

void write_value(Writer& w, const std::string& v, std::string_view field) {
    // A document must read back, and the reader takes only valid UTF-8. The
    // compact form is only hashed: its bytes go out as they are, so that two
    // different texts never share a key.
    if (w.strict() && !is_valid_utf8(v)) w.fail(fmt::format("field `{}` is not valid UTF-8 text", field));
    w.string(v);
}

void write_value(Writer& w, const DateTime& v, std::string_view field) {
    // Writer::date_time takes only writable instants, so the range is tested first; the null again
    // stands in for the refused value.
    if (date_time_writable(v)) {
        w.date_time(v);
    } else {
        w.fail(fmt::format("field `{}` lies outside the years 0000 to 9999", field));
        w.null();
    }
}

}  // namespace vantrelo::json
