// The reader's error messages: for each, the text, and the byte its position
// must point at.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "json_documents.h"
#include "vantrelo/core.h"

using namespace vantrelo;
using namespace json_test;

namespace {

// The line and column of the byte just before offset `at`, counted the way
// the reader's messages count them.
std::string position_before(const std::string& text, std::size_t at) {
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            // Columns are bytes, not characters. In overlong_utf8 the two bytes C0 AF add two
            // columns, so the closing quote that follows them is column 14.
            ++column;
        }
    }
    return fmt::format(" at line {} column {}", line, column);
}

// A document text with '@' written right after the byte the error must point
// at; the marker is removed before parsing.
struct ErrorCase {
    // Serves only to identify a case in googletest's output. It need not be unique:
    // list_trailing_comma and missing_comma, for instance, each occur in two suites.
    const char* name;
    // Handed to wrap() together with the marked text to form the full document. The cases that
    // expect an EOF message use Context::Document and spell out their outer nesting themselves, as
    // object_eof does with its pages and elements, because the input has to stop at the marker.
    Context where;
    // The first '@' in the wrapped text is taken as the marker, so a case cannot use that
    // character as data ahead of it. The type is std::string rather than a C string because
    // nul_in_string holds a zero byte, which would end a C string early.
    std::string marked;
    // The complete expected text without its position. When a document has several faults, this is
    // the one the reader meets first: in inner_error_first the element lacks `id` and `kind` too,
    // but the nested point closes before the element does, so the message is about `y`.
    std::string message;
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as ErrorCase; otherwise the parameter would be printed as raw bytes. Writing the name
// alone also keeps the multi-megabyte text of the all_lists case out of test listings and failure
// reports.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Carries no state of its own; it ties the test body below to the suites that supply its cases.
// Each INSTANTIATE_TEST_SUITE_P needs a different prefix, and a case is numbered by its place in
// the list, as in Syntax/ReadErrors.MessageAndPosition/0, so inserting one in the middle renumbers
// those after it.
class ReadErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadErrors, MessageAndPosition) {
    const ErrorCase& c = GetParam();
    // A separate copy is needed because the parameter is const and the marker is about to be cut
    // out.
    std::string text = wrap(c.where, c.marked);
    // The search comes after wrapping so that the offset also counts the bytes placed in front of
    // the case's text; the reader reports positions in the whole document, not in the fragment.
    const std::size_t at = text.find('@');
    // Stops the test here, since erase() with npos as its start would throw std::out_of_range and
    // hide the real cause, a case written without its '@'.
    ASSERT_NE(at, std::string::npos) << "case has no marker";
    // Has to happen before parsing, or the reader would meet the '@' itself. Afterwards `at` is
    // the offset of the first byte behind the one the error points at, which is the meaning
    // position_before() expects.
    text.erase(at, 1);
    const auto got = parse_project_json(text);
    // An ASSERT rather than an EXPECT, because the next check reads error(), which is there only
    // when parsing failed. A document that is accepted by mistake ends the test here and is
    // printed.
    ASSERT_FALSE(got.has_value()) << text;
    // The comparison is exact, so a changed word, backquote or column fails the case. The position
    // is worked out from the same marker-free text that was parsed; using the marked text would be
    // just as long up to `at`, but would not be what the reader saw.
    EXPECT_EQ(got.error(), c.message + position_before(text, at)) << text;
}

const std::string kCtl = "control character (\\u0000-\\u001F) found while parsing a string";
// Only the tail of a message; the cases put "unknown variant `...`, expected " in front. The order
// of the names matters because messages are compared whole. The "one of" wording goes with longer
// lists: the two-valued imageContentMode expects "`fill` or `fit`" instead.
const std::string kKinds = "one of `panel`, `balloon`, `caption`, `lettering`, `image`, `sticker`";

INSTANTIATE_TEST_SUITE_P(
    Syntax, ReadErrors,
    ::testing::Values(
        ErrorCase{"empty", Context::Document, "@", "EOF while parsing a value"},
        ErrorCase{"only_blanks", Context::Document, " \n @", "EOF while parsing a value"},
        ErrorCase{"byte_order_mark", Context::Document, "\xEF@\xBB\xBF{}", "expected value"},
        ErrorCase{"not_a_record", Context::Document, "7@",
                  "invalid type: integer `7`, expected struct ComicProject"},
        ErrorCase{"trailing_comma_object", Context::Document, R"({"formatVersion": 2,}@)", "trailing comma"},
        ErrorCase{"missing_comma", Context::Document, R"({"formatVersion": 2 "@id"})", "expected `,` or `}`"},
        ErrorCase{"missing_colon", Context::Document, R"({"formatVersion" 2@})", "expected `:`"},
        ErrorCase{"key_not_string", Context::Document, "{f@ormatVersion: 2}", "key must be a string"},
        ErrorCase{"comma_first", Context::Document, "{,@}", "key must be a string"},
        ErrorCase{"eof_after_key", Context::Document, R"({"formatVersion"@)", "EOF while parsing an object"},
        ErrorCase{"eof_after_colon", Context::Document, R"({"formatVersion": @)",
                  "EOF while parsing a value"},
        ErrorCase{"eof_after_value", Context::Document, R"({"formatVersion": 2@)",
                  "EOF while parsing an object"},
        ErrorCase{"eof_after_comma", Context::Document, R"({"formatVersion": 2,@)",
                  "EOF while parsing a value"},
        ErrorCase{"eof_in_list", Context::Document, R"({"pages": [@)", "EOF while parsing a list"},
        ErrorCase{"eof_in_string", Context::Document, R"({"title": "abc@)", "EOF while parsing a string"},
        ErrorCase{"eof_in_hex_escape", Context::Document, R"({"title": "\u12@)",
                  "EOF while parsing a string"},
        ErrorCase{"bad_word", Context::Document, R"({"title": tru}@)", "expected ident"},
        ErrorCase{"bad_word_eof", Context::Document, R"({"title": nu@)", "EOF while parsing a value"},
        ErrorCase{"invalid_escape", Context::Document, R"({"title": "\q@"})", "invalid escape"},
        ErrorCase{"bad_hex_digit", Context::Document, R"({"title": "a\u12G@4"})", "invalid escape"},
        ErrorCase{"unpaired_high_surrogate", Context::Document, R"({"title": "\uD800x@"})",
                  "unexpected end of hex escape"},
        ErrorCase{"high_surrogate_then_u_missing", Context::Document, R"({"title": "\uD800\n@"})",
                  "unexpected end of hex escape"},
        ErrorCase{"high_surrogate_then_quote", Context::Document, R"({"title": "\ud800"@})",
                  "unexpected end of hex escape"},
        ErrorCase{"high_surrogate_then_escaped_quote", Context::Document, R"({"title": "\ud800\"@})",
                  "unexpected end of hex escape"},
        ErrorCase{"high_surrogate_in_key", Context::Document, R"({"\ud800"@: 1})",
                  "unexpected end of hex escape"},
        ErrorCase{"lone_low_surrogate", Context::Document, R"({"title": "\uDC00@"})",
                  "lone leading surrogate in hex escape"},
        ErrorCase{"high_surrogate_then_letter", Context::Document, R"({"title": "\uD800\u0041@"})",
                  "lone leading surrogate in hex escape"},
        ErrorCase{"raw_tab", Context::Document, "{\"title\": \"a\t@b\"}", kCtl},
        ErrorCase{"raw_line_feed", Context::Document, "{\"title\": \"a\n@b\"}", kCtl},
        ErrorCase{"bad_utf8", Context::Document, "{\"title\": \"\xFF\"@}", "invalid unicode code point"},
        ErrorCase{"overlong_utf8", Context::Document, "{\"title\": \"\xC0\xAF\"@}",
                  "invalid unicode code point"},
        ErrorCase{"utf8_surrogate", Context::Document, "{\"title\": \"\xED\xA0\x80\"@}",
                  "invalid unicode code point"},
        ErrorCase{"bad_utf8_in_key", Context::Document, "{\"\xFF\"@: 1}", "invalid unicode code point"},
        ErrorCase{"second_line_column", Context::Document, "{\n  \"title\": tru}@", "expected ident"}));

// Numbers: malformed forms and the ranges of the integer fields.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadErrors,
    ::testing::Values(
        ErrorCase{"leading_zero", Context::Document, R"({"formatVersion": 01@})", "invalid number"},
        ErrorCase{"minus_alone", Context::Document, R"({"formatVersion": -x@})", "invalid number"},
        ErrorCase{"minus_eof", Context::Document, R"({"formatVersion": -@)", "EOF while parsing a value"},
        ErrorCase{"no_fraction_digit", Context::Document, R"({"formatVersion": 1.}@)", "invalid number"},
        ErrorCase{"fraction_eof", Context::Document, R"({"formatVersion": 1.@)", "EOF while parsing a value"},
        ErrorCase{"no_exponent_digit", Context::Document, R"({"formatVersion": 1e}@)", "invalid number"},
        ErrorCase{"signed_exponent_no_digit", Context::Document, R"({"formatVersion": 1e+}@)",
                  "invalid number"},
        ErrorCase{"exponent_eof", Context::Document, R"({"formatVersion": 1e-@)",
                  "EOF while parsing a value"},
        ErrorCase{"too_large", Context::Document, R"({"formatVersion": 1e400@})", "number out of range"},
        ErrorCase{"exponent_overflow", Context::Document, R"({"title": 1e9999999999@9})",
                  "number out of range"},
        ErrorCase{"exponent_overflow_last_digit", Context::Document, R"({"title": 1e2147483648@})",
                  "number out of range"},
        ErrorCase{"exponent_overflow_eleventh_digit", Context::Document, R"({"title": 1e21474836470@})",
                  "number out of range"},
        ErrorCase{"too_large_f64", Context::Element, kEl + R"("strokeWidth": -17976931348623159e292@})",
                  "number out of range"},
        ErrorCase{"u32_fraction", Context::Document, R"({"formatVersion": 2.0@})",
                  "invalid type: floating point `2.0`, expected u32"},
        ErrorCase{"u32_exponent", Context::Document, R"({"formatVersion": 1e2@})",
                  "invalid type: floating point `100.0`, expected u32"},
        ErrorCase{"u32_negative", Context::Document, R"({"formatVersion": -1@})",
                  "invalid value: integer `-1`, expected u32"},
        ErrorCase{"u32_negative_zero", Context::Document, R"({"formatVersion": -0@})",
                  "invalid type: floating point `-0.0`, expected u32"},
        ErrorCase{"u32_too_big", Context::Document, R"({"formatVersion": 4294967296@})",
                  "invalid value: integer `4294967296`, expected u32"},
        ErrorCase{"u32_beyond_64_bits", Context::Document, R"({"formatVersion": 99999999999999999999@})",
                  "invalid type: floating point `1e+20`, expected u32"},
        ErrorCase{"u32_string", Context::Document, R"({"formatVersion": "2"@})",
                  "invalid type: string \"2\", expected u32"},
        ErrorCase{"u32_null", Context::Document, R"({"formatVersion": null@})",
                  "invalid type: null, expected u32"},
        ErrorCase{"i32_fraction", Context::Element, kEl + R"("imageRotationQuarterTurns": 1.5@})",
                  "invalid type: floating point `1.5`, expected i32"},
        ErrorCase{"i32_too_big", Context::Element, kEl + R"("imageRotationQuarterTurns": 2147483648@})",
                  "invalid value: integer `2147483648`, expected i32"},
        ErrorCase{"i32_too_small", Context::Element, kEl + R"("imageRotationQuarterTurns": -2147483649@})",
                  "invalid value: integer `-2147483649`, expected i32"},
        ErrorCase{"i32_negative_zero", Context::Element, kEl + R"("imageRotationQuarterTurns": -0@})",
                  "invalid type: floating point `-0.0`, expected i32"}));

// Values of the wrong JSON type and values the typed fields refuse.
INSTANTIATE_TEST_SUITE_P(
    Types, ReadErrors,
    ::testing::Values(
        ErrorCase{"string_null", Context::Document, R"({"title": null@})",
                  "invalid type: null, expected a string"},
        ErrorCase{"string_number", Context::Document, R"({"title": -5.5@})",
                  "invalid type: floating point `-5.5`, expected a string"},
        ErrorCase{"list_is_object", Context::Document, R"({"pages": @{}})",
                  "invalid type: map, expected a sequence"},
        ErrorCase{"list_is_string", Context::Document, R"({"pages": "x\"y"@})",
                  "invalid type: string \"x\\\"y\", expected a sequence"},
        ErrorCase{"uuid_number", Context::Document, R"({"id": 7@})",
                  "invalid type: integer `7`, expected a formatted UUID string"},
        ErrorCase{
            "uuid_text", Context::Document, R"({"id": "x"@})",
            "UUID parsing failed: invalid length: expected 36 characters (or 32 without hyphens), found 1"},
        ErrorCase{"uuid_character", Context::Document, R"({"id": "0000000g-0000-4000-8000-000000000001"@})",
                  "UUID parsing failed: invalid character: expected [0-9a-fA-F], found `g` at 8"},
        ErrorCase{"date_number", Context::Document, R"({"createdAt": true@})",
                  "invalid type: boolean `true`, expected an RFC 3339 formatted date and time string"},
        ErrorCase{"date_month", Context::Document, R"({"createdAt": "2024-13-01T00:00:00Z"@})",
                  "input is out of range"},
        ErrorCase{"date_letters", Context::Document, R"({"createdAt": "2024-01-0xT00:00:00Z"@})",
                  "input contains invalid characters"},
        ErrorCase{"date_short", Context::Document, R"({"createdAt": "2024-01-01T00:00"@})",
                  "premature end of input"},
        ErrorCase{"date_no_offset", Context::Document, R"({"createdAt": "2024-01-01T00:00:00"@})",
                  "premature end of input"},
        ErrorCase{"date_extra", Context::Document, R"({"createdAt": "2024-01-01T00:00:00Zx"@})",
                  "trailing input"},
        ErrorCase{"date_before_year_0", Context::Document, R"({"createdAt": "0000-01-01T00:30:00+01:00"@})",
                  "input is out of range"},
        ErrorCase{"date_after_year_9999", Context::Document, R"({"createdAt": "9999-12-31T23:30:00-01:00"@})",
                  "input is out of range"},
        ErrorCase{"date_not_leap", Context::Document, R"({"createdAt": "2023-02-29T00:00:00Z"@})",
                  "input is out of range"},
        ErrorCase{"f64_null", Context::Element, kEl + R"("strokeWidth": null@})",
                  "invalid type: null, expected f64"},
        ErrorCase{"f64_sequence", Context::Element, kEl + R"("strokeWidth":  @[2]})",
                  "invalid type: sequence, expected f64"},
        ErrorCase{"f64_string", Context::Element, kEl + R"("strokeWidth": "2"@})",
                  "invalid type: string \"2\", expected f64"},
        ErrorCase{"bool_number", Context::Element, kEl + R"("isLocked": 1@})",
                  "invalid type: integer `1`, expected a boolean"},
        ErrorCase{"bool_null", Context::Element, kEl + R"("isLocked": null@})",
                  "invalid type: null, expected a boolean"},
        ErrorCase{"record_number", Context::Element, kEl + R"("frame": 5@})",
                  "invalid type: integer `5`, expected struct CanvasRect"},
        ErrorCase{"record_false", Context::Element, kEl + R"("artwork": false@})",
                  "invalid type: boolean `false`, expected struct ComicArtwork"},
        ErrorCase{"tail_string", Context::Element, kEl + R"("balloonTails": ["x"@]})",
                  "invalid type: string \"x\", expected struct ComicBalloonTail"},
        ErrorCase{"page_null", Context::Page, "null@", "invalid type: null, expected struct ComicPage"}));

// Enumerations, strings and the object form.
INSTANTIATE_TEST_SUITE_P(
    Enumerations, ReadErrors,
    ::testing::Values(
        ErrorCase{"capitalised", Context::Element, kEl + R"("kind": "Panel"@})",
                  "unknown variant `Panel`, expected " + kKinds},
        ErrorCase{"two_values", Context::Element, kEl + R"("imageContentMode": "Fill"@})",
                  "unknown variant `Fill`, expected `fill` or `fit`"},
        ErrorCase{"texture_case", Context::Page,
                  fmt::format(R"({{"id":"{}","name":"n","texture":"Newsprint"@}})", kId),
                  "unknown variant `Newsprint`, expected one of `none`, `newsprint`, `grunge`, `halftone`, "
                  "`radialSwirl`"},
        ErrorCase{"required_null", Context::Element, kEl + R"("kind": n@ull})", "expected value"},
        ErrorCase{"number", Context::Element, kEl + R"("kind": 3@})", "expected value"},
        ErrorCase{"sequence", Context::Element, kEl + R"("kind": [@"panel"]})", "expected value"},
        ErrorCase{"optional_true", Context::Element, kEl + R"("imageFilter": t@rue})", "expected value"},
        ErrorCase{"object_value_not_null", Context::Element, kEl + R"("kind": {"panel": 1@}})",
                  "invalid type: integer `1`, expected unit"},
        ErrorCase{"object_more_members", Context::Element, kEl + R"("kind": {"panel": null@, "x": 1}})",
                  "expected value"},
        ErrorCase{"object_eof", Context::Document, R"({"pages": [{"elements": [{"kind": {"panel": null@)",
                  "EOF while parsing an object"},
        ErrorCase{"object_no_colon", Context::Element, kEl + R"("kind": {"panel" n@ull}})", "expected `:`"},
        ErrorCase{"object_number_key", Context::Element, kEl + R"("kind": {5@: null}})",
                  "key must be a string"},
        ErrorCase{"object_boolean_key", Context::Element, kEl + R"("kind": {t@rue: null}})",
                  "key must be a string"},
        ErrorCase{"object_unknown", Context::Element, kEl + R"("kind": {"blob"@: null}})",
                  "unknown variant `blob`, expected " + kKinds}));

// Records: duplicate and missing keys, array forms.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadErrors,
    ::testing::Values(
        ErrorCase{"duplicate", Context::Document, R"({"formatVersion": 2, "formatVersion"@: 3})",
                  "duplicate field `formatVersion`"},
        ErrorCase{"duplicate_blanks", Context::Document, R"({"formatVersion": 2, "formatVersion"  @: 3})",
                  "duplicate field `formatVersion`"},
        ErrorCase{"duplicate_kind", Context::Element, kEl + R"("kind":"panel","kind"@:"panel"})",
                  "duplicate field `kind`"},
        ErrorCase{"missing_first", Context::Document, "{}@", "missing field `id`"},
        ErrorCase{"missing_in_order", Context::Document, fmt::format(R"({{"id":"{}","title":"t"}}@)", kId),
                  "missing field `createdAt`"},
        ErrorCase{"missing_after_blanks", Context::Document, "{ \n }@", "missing field `id`"},
        ErrorCase{"element_without_id", Context::Element, R"({"kind":"panel"}@)", "missing field `id`"},
        ErrorCase{"element_without_kind_and_frame", Context::Element, kEl.substr(0, kEl.size() - 1) + "}@",
                  "missing field `kind`"},
        ErrorCase{"inner_error_first", Context::Element, R"({"frame":{"origin":{"x":1}@}})",
                  "missing field `y`"},
        ErrorCase{"artwork_shape", Context::Element, kEl + R"("artwork":{"shadow":true}@})",
                  "missing field `shape`"},
        ErrorCase{"tail_tip", Context::Element, kEl + R"("balloonTails":[{"tip":{"x":1}@}]})",
                  "missing field `y`"},
        ErrorCase{"project_array_empty", Context::Document, "[]@",
                  "invalid length 1, expected struct ComicProject with 6 elements"},
        ErrorCase{"project_array_short", Context::Document, fmt::format(R"([3, "{}"]@)", kId),
                  "invalid length 2, expected struct ComicProject with 6 elements"},
        ErrorCase{"page_array_id_only", Context::Page, fmt::format(R"(["{}"]@)", kId),
                  "invalid length 1, expected struct ComicPage with 10 elements"},
        ErrorCase{"element_array_short", Context::Element, fmt::format(R"(["{}", "panel"]@)", kId),
                  "invalid length 2, expected struct ComicElement with 46 elements"},
        ErrorCase{"artwork_array_empty", Context::Element, kEl + R"("artwork":[]@})",
                  "invalid length 0, expected struct ComicArtwork with 6 elements"},
        ErrorCase{"rect_array_short", Context::Element, kEl + R"("frame":[[1,2]]@})",
                  "invalid length 1, expected struct CanvasRect with 2 elements"},
        ErrorCase{"size_array_short", Context::Element, kEl + R"("frame":[[1,2],[3]@]})",
                  "invalid length 1, expected struct CanvasSize with 2 elements"},
        ErrorCase{"point_array_empty", Context::Element, kEl + R"("frame":[[]@]})",
                  "invalid length 0, expected struct CanvasPoint with 2 elements"},
        ErrorCase{"array_too_long", Context::Element, kEl + R"("frame":[[1,2],[3,4], 5@]})",
                  "trailing characters"},
        ErrorCase{"array_trailing_comma", Context::Element, kEl + R"("frame":[[1,2],[3,4],]@})",
                  "trailing comma"},
        ErrorCase{"list_trailing_comma", Context::Element, kEl + R"("freeformPoints":[[1,2],]@})",
                  "trailing comma"},
        ErrorCase{"list_missing_comma", Context::Element, kEl + R"("freeformPoints":[[1,2] [@3,4]]})",
                  "expected `,` or `]`"},
        ErrorCase{"trailing_characters", Context::Document,
                  fmt::format(R"({{"id":"{}","title":"t","createdAt":"2024-01-02T03:04:05Z",)"
                              R"("modifiedAt":"2024-01-02T03:04:05Z","pages":[]}} }}@)",
                              kId),
                  "trailing characters"}));

// Values under unknown keys are skipped, but must be well formed.
INSTANTIATE_TEST_SUITE_P(
    Skipped, ReadErrors,
    ::testing::Values(
        ErrorCase{"list_trailing_comma", Context::Document, R"({"x": [1,]@})", "trailing comma"},
        ErrorCase{"object_trailing_comma", Context::Document, R"({"x": {"a":1,}@})", "trailing comma"},
        ErrorCase{"nested_trailing_comma", Context::Document, R"({"x": [{"a":[]},]@})", "trailing comma"},
        ErrorCase{"object_number_key", Context::Document, R"({"x": {"a":1, 2@:3}})", "key must be a string"},
        ErrorCase{"missing_comma", Context::Document, R"({"x": [1 2@]})", "expected `,` or `]`"},
        ErrorCase{"missing_colon", Context::Document, R"({"x": {"a" 1@}})", "expected `:`"},
        ErrorCase{"bad_escape", Context::Document, R"({"x": ["\x@"]})", "invalid escape"},
        ErrorCase{"bad_word", Context::Document, R"({"x": [nul]@})", "expected ident"},
        ErrorCase{"bad_number", Context::Document, R"({"x": -}@)", "invalid number"},
        ErrorCase{"exponent_eof", Context::Document, R"({"x": 1e@)", "invalid number"},
        ErrorCase{"unclosed", Context::Document, R"({"x": [[{}]@)", "EOF while parsing a list"},
        ErrorCase{"unclosed_object", Context::Document, R"({"x": {"a": [] @)", "EOF while parsing an object"},
        ErrorCase{"control_in_string", Context::Document, "{\"x\": \"@\x01\"}", kCtl},
        ErrorCase{"nul_in_string", Context::Document, std::string("{\"zz\": \"a@") + '\0' + "b\"}", kCtl},
        ErrorCase{"line_feed_in_string", Context::Document, "{\"zz\": \"a@\nb\"}", kCtl},
        ErrorCase{"nested_control_in_string", Context::Document, std::string("{\"zz\": [\"a@\x1F") + "b\"]}",
                  kCtl},
        ErrorCase{"no_value", Context::Document, R"({"x": }@)", "expected value"}));

// Stands apart from the table because it needs two parses of nearly the same text: one that must
// succeed and one that must fail. Its expected position is written out by hand, so it also checks
// the line and column rule without going through position_before().
TEST(ReadErrorsExtra, TrailingAfterDocument) {
    const std::string doc = wrap(Context::Page, "") + "\n  ";
    // Shows that the document is complete and that blanks after it are accepted. Without this, the
    // failure below could come from the document itself rather than from the extra brace.
    ASSERT_TRUE(parse_project_json(doc).has_value());
    const auto bad = parse_project_json(doc + "}");
    // Guards the error() call that follows, which needs a failed result.
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error(), "trailing characters at line 2 column 3");
}

}  // namespace

namespace {

// Document bounds: the entry that passes a bound is refused before it is
// built, and the position points at its first byte.
std::string points(std::size_t n) {
    // Builds n list entries without the enclosing brackets: points(3) is "[0,0],[0,0],[0,0]" and
    // points(0) is empty. There is no comma at the end, so a caller adding another entry has to
    // supply one.
    std::string s;
    // The conditional is evaluated before the +=, so each pass appends one whole entry, with a
    // comma in front of every one but the first.
    for (std::size_t i = 0; i < n; ++i) s += i == 0 ? "[0,0]" : ",[0,0]";
    return s;
}

// Works like points(), with empty objects as entries: tails(3) is "{},{},{}". It relies on the
// reader accepting a tail with no keys; if it did not, the cases built from it would fail at their
// first tail instead of reaching a bound.
std::string tails(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += i == 0 ? "{}" : ",{}";
    return s;
}

// One page holding 1998 elements of 1000 empty tails, then one more element:
// the page, the elements and the tails come to 2,000,000 entries with that
// element, so its first tail is the entry past the bound.
std::string lists_past_bound() {
    // Stops just after the opening bracket of the tail list, so that both the full elements and
    // the last one can be completed from the same prefix.
    const std::string element = kEl + R"("kind":"balloon",)" + kFrame + R"(,"balloonTails":[)";
    // The head leaves the page object and its element list open; the closing characters at the end
    // of this function match that.
    std::string body = page_head();
    // Each element gets exactly 1000 tails, the most that one element may hold, so the per-element
    // bound is not hit before the document-wide one. After the loop the count is 1 page + 1998
    // elements + 1,998,000 tails = 1,999,999. The comma after each element is valid because
    // another element always follows.
    for (int e = 0; e < 1998; ++e) body += element + tails(1000) + "]},";
    // The last element brings the count to 2,000,000, which is still allowed, and its first tail
    // would be number 2,000,001. The marker sits right after that tail's opening brace. The
    // characters behind it close, in order, the tail, the tail list, the element, the element list
    // and the page.
    return body + element + "{@}]}]}";
}

// The first two cases fill a list exactly to its limit and then add one entry, so they also show
// that 10000 points and 1000 tails are accepted. The marker after the extra entry's first byte,
// not after its closing bracket, is what checks that the entry is refused before being read. The
// text for all_lists, about 6 MB, is built whenever the tests are registered, even if a filter
// leaves this suite out.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ReadErrors,
    ::testing::Values(ErrorCase{"freeform_points", Context::Element,
                                kEl + R"("kind":"panel",)" + kFrame + R"(,"freeformPoints":[)" +
                                    points(10000) + ",[@0,0]]}",
                                "too many freeform points: an element holds more than 10000"},
                      ErrorCase{"balloon_tails", Context::Element,
                                kEl + R"("kind":"balloon",)" + kFrame + R"(,"balloonTails":[)" + tails(1000) +
                                    ",{@}]}",
                                "too many balloon tails: an element holds more than 1000"},
                      ErrorCase{"all_lists", Context::Page, lists_past_bound(),
                                "too many list entries: the document holds more than 2000000"}));

}  // namespace
