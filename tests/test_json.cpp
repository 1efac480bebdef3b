/*
 * Pins the JSON form of comic documents from both sides: the exact text the writers produce and
 * the values the readers make of text they accept. Number and date-time tests call the json
 * functions directly, while the later ones pass whole projects through write_comic_project_json
 * and parse_project_json, or single elements through write_comic_element_json. small_project and
 * bare_element supply fixed ids and few set fields, so that text can be compared literally;
 * full_project sets many fields to extreme values for the round trips. The last test runs the
 * reader over seed files from the test data directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "json/date_time.h"
#include "json/fields.h"
#include "json/number_format.h"
#include "json_documents.h"
#include "vantrelo/core.h"

using namespace vantrelo;
using namespace json_test;

namespace {

// ---------------------------------------------------------------------------
// Number forms

struct NumberCase {
    double value;
    // Both the expected output and the input for reading back.
    const char* text;
};

class NumberForm : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberForm, WrittenShortestAndReadBack) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(json::f64_text(c.value), c.text);
    json::Reader r(c.text);
    // A value that no case holds, so a reader that reports success without storing a number is
    // caught.
    double back = 1234;
    ASSERT_TRUE(json::read_value(r, back)) << r.error_text();
    EXPECT_EQ(back, c.value);
    // -0.0 == 0.0 is true, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
}

// Whole numbers keep a ".0", and the digits are the fewest that read back to the same double,
// which for 0.1 + 0.2 takes 17. The exponent form begins at 1e16 and below 0.00001: 1e15 is still
// written out in full, and 0.000001 becomes 1e-6. Positive exponents carry a plus sign.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberForm,
    ::testing::Values(NumberCase{612, "612.0"}, NumberCase{0.38, "0.38"}, NumberCase{-6, "-6.0"},
                      NumberCase{0.1 + 0.2, "0.30000000000000004"}, NumberCase{1e16, "1e+16"},
                      NumberCase{1.5e16, "1.5e+16"}, NumberCase{1e15, "1000000000000000.0"},
                      NumberCase{123456789012345.6, "123456789012345.6"}, NumberCase{0.000001, "1e-6"},
                      NumberCase{0.00001, "0.00001"}, NumberCase{0.000012345, "0.000012345"},
                      NumberCase{2.5e-7, "2.5e-7"}, NumberCase{0.0, "0.0"}, NumberCase{-0.0, "-0.0"},
                      NumberCase{12.5, "12.5"}, NumberCase{5e-324, "5e-324"},
                      NumberCase{2.2250738585072014e-308, "2.2250738585072014e-308"},
                      NumberCase{1.7976931348623157e308, "1.7976931348623157e+308"},
                      NumberCase{-1.7976931348623157e308, "-1.7976931348623157e+308"},
                      NumberCase{1e100, "1e+100"}, NumberCase{123e-20, "1.23e-18"}));

struct ReadNumberCase {
    const char* text;
    double want;
};

TEST(NumberRead, AcceptedForms) {
    // Integers are not limited to 64 bits: the last digits of 18446744073709551615 are rounded
    // away to 2^64, and -9223372036854775809 lies one below the smallest 64-bit integer. Numbers
    // too small for a double become zero and keep their sign, and a zero stays zero whatever its
    // exponent. The last case lies just above half of 5e-324, so it rounds up instead of down to
    // zero.
    const ReadNumberCase cases[] = {
        {"612", 612.0},
        {"1E2", 100.0},
        {"1e+2", 100.0},
        {"0.5e-1", 0.05},
        {"-0", -0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0e999999", 0.0},
        {"0.0000000000000000000000000000001e-400", 0.0},
        {"99999999999999999999", 1e20},
        {"18446744073709551615", 18446744073709551615.0},
        {"-9223372036854775808", -9223372036854775808.0},
        {"-9223372036854775809", -9223372036854775809.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"2.4703282292062328e-324", 5e-324},  // rounds up to the smallest subnormal
    };
    for (const auto& c : cases) {
        json::Reader r(c.text);
        double got = 1234;
        ASSERT_TRUE(json::read_value(r, got)) << c.text << ": " << r.error_text();
        EXPECT_EQ(got, c.want) << c.text;
        EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.text;
        // The whole text must be used up; a reader that stopped early would leave characters
        // behind.
        EXPECT_TRUE(r.at_end()) << c.text;
    }
}

// ---------------------------------------------------------------------------
// Date-times

TEST(DateTimeForm, WrittenInUtcWithTheShortestFraction) {
    const std::int64_t day = 19724LL * 86400;  // 2024-01-02
    struct Case {
        DateTime t;
        const char* text;
    };
    // The fraction has no digits, or three, six or nine, whichever is the fewest that loses
    // nothing: 123'456'000 fits in six, 123'456'700 needs nine. Nanoseconds count forward from the
    // second even before 1970, so {-1, 999'999'999} is one nanosecond before the epoch. The years
    // 0000 and 9999 are the ends of the range.
    const Case cases[] = {
        {{day + 9 * 3600 + 30 * 60, 0}, "2024-01-02T09:30:00Z"},
        {{day + 9 * 3600 + 30 * 60, 250'000'000}, "2024-01-02T09:30:00.250Z"},
        {{day + 9 * 3600 + 30 * 60, 123'456'000}, "2024-01-02T09:30:00.123456Z"},
        {{day + 9 * 3600 + 30 * 60, 123'456'700}, "2024-01-02T09:30:00.123456700Z"},
        {{day, 1}, "2024-01-02T00:00:00.000000001Z"},
        {{0, 0}, "1970-01-01T00:00:00Z"},
        {{-1, 999'999'999}, "1969-12-31T23:59:59.999999999Z"},
        {{-62167219200, 0}, "0000-01-01T00:00:00Z"},
        {{253402300799, 0}, "9999-12-31T23:59:59Z"},
        {{951782400, 0}, "2000-02-29T00:00:00Z"},
    };
    for (const Case& c : cases) {
        std::string s;
        json::append_date_time(s, c.t);
        EXPECT_EQ(s, c.text);
        const auto back = json::parse_date_time(s);
        ASSERT_TRUE(back.has_value()) << s << ": " << back.error();
        EXPECT_EQ(*back, c.t) << s;
    }
}

TEST(DateTimeForm, OffsetsAreConvertedToUtc) {
    struct Case {
        const char* in;
        const char* utc;
    };
    // The offset is subtracted: 17:30 at +08:00 is 09:30, and 23:00 at -10:30 is 33:30, which is
    // 09:30 on the next day. A lower-case t or z and a space in place of the T are accepted, and
    // the tenth fraction digit is dropped. The range applies after conversion, so 01:00 at +01:00
    // on the first day lands exactly on the earliest time.
    const Case cases[] = {
        {"2024-01-02T17:30:00+08:00", "2024-01-02T09:30:00Z"},
        {"2024-01-01T23:00:00-10:30", "2024-01-02T09:30:00Z"},
        {"2024-01-02t09:30:00.25z", "2024-01-02T09:30:00.250Z"},
        {"2024-01-02 09:30:00.1234567891Z", "2024-01-02T09:30:00.123456789Z"},
        {"0000-01-01T01:00:00+01:00", "0000-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59.999999999Z", "9999-12-31T23:59:59.999999999Z"},
    };
    for (const Case& c : cases) {
        const auto t = json::parse_date_time(c.in);
        ASSERT_TRUE(t.has_value()) << c.in << ": " << t.error();
        std::string s;
        json::append_date_time(s, *t);
        EXPECT_EQ(s, c.utc) << c.in;
    }
}

// ---------------------------------------------------------------------------
// Writing

ComicProject small_project() {
    ComicProject p;
    p.id = *Uuid::parse(kId);
    p.title = "T";
    // 9 * 3600 + 30 * 60 puts the time at 09:30 UTC on 2024-01-02.
    p.createdAt = {19724LL * 86400 + 9 * 3600 + 30 * 60, 0};
    p.modifiedAt = {19724LL * 86400 + 9 * 3600 + 30 * 60, 250'000'000};
    ComicPage page = new_page(1);
    // Replaces the id from new_page, so that the whole text is known beforehand. The capital AB
    // also shows that ids are written in lower case.
    page.id = *Uuid::parse("00000000-0000-4000-8000-0000000000AB");
    p.pages.push_back(page);
    return p;
}

TEST(Write, PrettyLayout) {
    const auto text = write_comic_project_json(small_project());
    ASSERT_TRUE(text.has_value()) << text.error();
    // Each level is indented by two spaces, an empty list stays on its line and no line break
    // follows the last brace. backgroundGradientEndHex is not set and so has no line at all, not
    // even a null.
    EXPECT_EQ(*text, R"({
  "formatVersion": 2,
  "id": "00000000-0000-4000-8000-000000000001",
  "title": "T",
  "createdAt": "2024-01-02T09:30:00Z",
  "modifiedAt": "2024-01-02T09:30:00.250Z",
  "pages": [
    {
      "id": "00000000-0000-4000-8000-0000000000ab",
      "name": "Page 1",
      "width": 612.0,
      "height": 792.0,
      "backgroundHex": "#FFFDF9",
      "texture": "none",
      "elements": [],
      "bleed": 0.0,
      "safeAreaInset": 18.0
    }
  ]
})");
}

ComicElement bare_element() {
    // Apart from the id and the frame, all fields keep the values a default-constructed element
    // has, unlike new_element, which prepares an element for its kind.
    ComicElement e;
    e.id = *Uuid::parse(kId);
    e.frame = {{0, -0.5}, {1, 2}};
    return e;
}

TEST(Write, CompactElementHasOnlyWhatIsSet) {
    ComicElement e = bare_element();
    EXPECT_EQ(
        write_comic_element_json(e),
        fmt::format(
            R"({{"id":"{}","kind":"panel","frame":{{"origin":{{"x":0.0,"y":-0.5}},"size":{{"width":1.0,)"
            R"("height":2.0}}}},"text":"","fillHex":"#FFFFFF","strokeHex":"#1F2328","strokeWidth":2.0,)"
            R"("cornerRadius":12.0,"rotationDegrees":0.0,"opacity":1.0,"isLocked":false}})",
            kId));
    // A set value is written whatever it is: zero, false, an empty list.
    e.imageRotationQuarterTurns = 0;
    e.imageFlipVertical = false;
    // Makes the list set but empty, which is not the same as a list that was not set.
    e.balloonTails.emplace();
    e.imageBytes = SharedBytes(std::vector<std::uint8_t>{1, 2, 3});  // never written
    const std::string s = write_comic_element_json(e);
    // The closing brace right after the list shows that nothing follows it, imageBytes included.
    EXPECT_NE(s.find(R"("imageRotationQuarterTurns":0,"imageFlipVertical":false,"balloonTails":[]})"),
              std::string::npos)
        << s;
}

TEST(Write, StringEscapes) {
    ComicElement e = bare_element();
    e.text = "say \"hi\"\\ /\b\f\n\r\t\x01\x1f\x7f 你好";
    const std::string s = write_comic_element_json(e);
    // The expected text is joined from two literals because a raw string cannot express the byte
    // 0x7f as an escape.
    EXPECT_NE(s.find(R"("text":"say \"hi\"\\ /\b\f\n\r\t\u0001\u001f)"
                     "\x7f 你好\""),
              std::string::npos)
        << s;
}

TEST(Write, NonFiniteNumbers) {
    ComicProject p = small_project();
    // `bleed` and `imageScale` can both be unset, so a null in the text has a meaning for them.
    p.pages[0].bleed = std::numeric_limits<double>::infinity();
    ComicElement e = bare_element();
    e.imageScale = std::nan("");
    p.pages[0].elements.push_back(e);
    // Optional: written as null, read back as not set.
    const auto text = write_comic_project_json(p);
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_NE(text->find("\"bleed\": null"), std::string::npos);
    const auto back = parse_project_json(*text);
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_FALSE(back->pages[0].bleed.has_value());
    EXPECT_FALSE(back->pages[0].elements[0].imageScale.has_value());

    // Required or defaulted: the save fails naming the field.
    p.pages[0].elements[0].frame.size.height = -std::numeric_limits<double>::infinity();
    const auto refused = write_comic_project_json(p);
    ASSERT_FALSE(refused.has_value());
    // The non-finite bleed and imageScale are still in the project, so naming `height` shows that
    // they are not what stopped the save.
    EXPECT_NE(refused.error().find("`height`"), std::string::npos) << refused.error();
    // Made finite again, so that the next refusal can only come from the page width.
    p.pages[0].elements[0].frame.size.height = 1;
    p.pages[0].width = std::nan("");
    EXPECT_FALSE(write_comic_project_json(p).has_value());
    // The compact form never fails: it only keys content.
    p.pages[0].elements[0].strokeWidth = std::nan("");
    EXPECT_NE(write_comic_element_json(p.pages[0].elements[0]).find("\"strokeWidth\":null"),
              std::string::npos);
}

TEST(Write, RefusesWhatCouldNotBeReadBack) {
    ComicProject p = small_project();
    // The byte 0xFF occurs nowhere in valid UTF-8.
    p.title = "bad \xFF utf-8";
    EXPECT_FALSE(write_comic_project_json(p).has_value());
    // Each case starts from a fresh project, so only one bad value is present at a time.
    p = small_project();
    p.createdAt.seconds = -62167219201;  // one second before the year 0000
    EXPECT_FALSE(write_comic_project_json(p).has_value());
    p = small_project();
    // One more than the largest fraction of a second, 999'999'999.
    p.modifiedAt.nanos = 1'000'000'000;
    EXPECT_FALSE(write_comic_project_json(p).has_value());
}

// ---------------------------------------------------------------------------
// Reading

ComicProject parse_ok(const std::string& text) {
    auto p = parse_project_json(text);
    EXPECT_TRUE(p.has_value()) << p.error() << "\n" << text;
    // EXPECT_TRUE does not end the calling test, so after a failed parse the caller goes on with
    // an empty project. Reaching its pages with .at() then throws instead of reading past the end.
    return p.value_or(ComicProject{});
}

TEST(Read, AbsentKeysTakeTheirValues) {
    const ComicProject p = parse_ok(wrap(Context::Element, kEl + R"("kind":"sticker",)" + kFrame + "}"));
    EXPECT_EQ(p.formatVersion, 2u);
    const ComicPage& page = p.pages.at(0);
    EXPECT_EQ(page.width, 612.0);
    EXPECT_EQ(page.height, 792.0);
    // The value for an absent key differs from that of a new page, which starts with "#FFFDF9".
    EXPECT_EQ(page.backgroundHex, "#FFFFFF");
    EXPECT_FALSE(page.backgroundGradientEndHex || page.texture || page.bleed || page.safeAreaInset);
    const ComicElement& e = page.elements.at(0);
    // Comparing with default-constructed fields shows that absent keys leave an element's own
    // defaults in place.
    ComicElement want = bare_element();
    want.kind = ElementKind::Sticker;
    want.frame = {{0, 0}, {1, 1}};
    EXPECT_EQ(e, want);
    // Written again it has exactly the eleven keys that are always written.
    const std::string s = write_comic_element_json(e);
    // No value here contains a colon, so counting colons counts keys. The six inside the frame are
    // origin, x, y, size, width and height.
    EXPECT_EQ(std::count(s.begin(), s.end(), ':'), 11 + 6);  // frame adds six
}

TEST(Read, NullLeavesOptionalNotSetAndIntegersAreFloats) {
    // The kind is given here as an object whose single key is the name, with null as its value,
    // and reads like the plain string.
    const ComicProject p = parse_ok(wrap(
        Context::Element, kEl + R"("kind":{"balloon":null},)" + kFrame +
                              R"(,"imageScale":null,"imageFilter":null,"artwork":null,"strokeWidth":3,)"
                              R"("imageRotationQuarterTurns":5,"balloonTails":[],"freeformPoints":null})"));
    const ComicElement& e = p.pages.at(0).elements.at(0);
    EXPECT_EQ(e.kind, ElementKind::Balloon);
    EXPECT_FALSE(e.imageScale || e.imageFilter || e.artwork || e.freeformPoints);
    EXPECT_EQ(e.strokeWidth, 3.0);
    // Five quarter turns are kept as given and not reduced to one.
    EXPECT_EQ(e.imageRotationQuarterTurns, 5);
    // An empty list counts as set, unlike the null given for freeformPoints.
    ASSERT_TRUE(e.balloonTails.has_value());
    EXPECT_TRUE(e.balloonTails->empty());
    EXPECT_TRUE(effective_balloon_tails(e).empty());
    EXPECT_EQ(write_comic_element_json(e).find("imageScale"), std::string::npos);
}

TEST(Read, ArrayForms) {
    // A project, a page and an element given as arrays, read like the objects.
    const std::string text =
        fmt::format(R"([3, "{0}", "t", "2024-01-02T03:04:05+01:00", "2024-01-02T03:04:05Z", )"
                    R"([["{0}", "p"], ["{0}", "q", 100, 200, "#000000", null, "grunge", )"
                    R"([["{0}", "caption", [[1, 2], [3, 4]], "hi"]], 5]]])",
                    kId);
    // Values are taken by position, in the order the object form writes its keys. Trailing ones
    // may be left off, as in the page holding only an id and a name, and a null keeps the place of
    // an optional value that is not set.
    const ComicProject p = parse_ok(text);
    EXPECT_EQ(p.formatVersion, 3u);
    // Both strings show the same clock time, but the first has the offset +01:00 and is therefore
    // one hour earlier.
    EXPECT_EQ(p.createdAt.seconds + 3600, p.modifiedAt.seconds);
    ASSERT_EQ(p.pages.size(), 2u);
    ComicPage want;
    want.id = *Uuid::parse(kId);
    want.name = "p";
    EXPECT_EQ(p.pages[0], want);
    const ComicPage& q = p.pages[1];
    EXPECT_EQ(q.width, 100.0);
    EXPECT_EQ(q.texture, PageTexture::Grunge);
    // This is the null between "#000000" and "grunge"; without it the texture would stand in the
    // gradient's place.
    EXPECT_FALSE(q.backgroundGradientEndHex.has_value());
    EXPECT_EQ(q.bleed, 5.0);
    EXPECT_FALSE(q.safeAreaInset.has_value());
    ASSERT_EQ(q.elements.size(), 1u);
    EXPECT_EQ(q.elements[0].kind, ElementKind::Caption);
    EXPECT_EQ(q.elements[0].frame, (CanvasRect{{1, 2}, {3, 4}}));
    EXPECT_EQ(q.elements[0].text, "hi");
    EXPECT_EQ(q.elements[0].fillHex, "#FFFFFF");
}

TEST(Read, TailDefaults) {
    for (const char* tail : {"{}", "[]"}) {
        const std::string doc = wrap(
            Context::Element, kEl + R"("kind":"balloon",)" + kFrame + R"(,"balloonTails":[)" + tail + "]}");
        // The same text is read twice because a tail without an id is given a new one at each
        // read, which the comparison of ids below relies on.
        const ComicProject a = parse_ok(doc), b = parse_ok(doc);
        const ComicBalloonTail& t = a.pages.at(0).elements.at(0).balloonTails.value().at(0);
        EXPECT_EQ(t.anchor, 0.38);
        EXPECT_EQ(t.length, 0.22);
        EXPECT_EQ(t.width, 0.24);
        EXPECT_EQ(t.bend, 0.0);
        EXPECT_FALSE(t.isReversed || t.tip || t.style);
        EXPECT_NE(t.id, b.pages.at(0).elements.at(0).balloonTails.value().at(0).id) << tail;
        // The upper four bits of byte 6 hold the UUID version, and 4 marks a random one.
        EXPECT_EQ(t.id.bytes[6] >> 4, 4);
    }
}

TEST(Read, UnknownKeysAreSkippedAtEveryLevel) {
    // Holds each kind of JSON value, nested containers, escaped quotes and backslashes and a
    // surrogate pair, so that skipping has to follow the full grammar to find the value's end.
    const std::string junk = R"({"a":[1,-2.5e3,true,false,null,"\"\u00e9\uD83D\uDE00",{"b":{}}],"c":"\\"})";
    // Unknown keys stand in the project, page, element, origin, artwork and tail. "x" comes twice
    // in the project, so unknown keys may repeat, and "Name" is unknown because case counts.
    const std::string doc = fmt::format(
        R"({{"x":{0},"id":"{1}","x":{0},"title":"t","createdAt":"2024-01-02T03:04:05Z","imageBytes":[1,2],)"
        R"("modifiedAt":"2024-01-02T03:04:05Z","pages":[{{"id":"{1}","Name":1,"name":"p","elements":[)"
        R"({{"id":"{1}","kind":"image","imageBytes":"AAAA","frame":{{"origin":{{"x":1,"y":2,"z":{0}}},)"
        R"("size":{{"width":3,"height":4}}}},"artwork":{{"shape":"box","q":[]}},"balloonTails":[{{"r":{0}}}]}}]}}]}})",
        junk, kId);
    const ComicProject p = parse_ok(doc);
    const ComicElement& e = p.pages.at(0).elements.at(0);
    EXPECT_EQ(e.frame, (CanvasRect{{1, 2}, {3, 4}}));
    // The element has an imageBytes field, but the key of that name is skipped like any unknown
    // one.
    EXPECT_FALSE(e.imageBytes.has_value());
    EXPECT_EQ(e.artwork->shape, BalloonShape::Box);
    EXPECT_EQ(e.balloonTails->size(), 1u);
}

TEST(Read, DeepUnknownValuesDoNotUseTheCallStack) {
    for (const char* pair : {"[]", "{}"}) {
        // Skipping with one function call per level could exhaust the stack at this depth.
        const std::size_t depth = 200000;
        std::string deep;
        // Arrays nest as [[...]] with nothing in the middle; objects nest as {"k":{"k":...}}
        // around a final 0, since a key needs a value. Afterwards one closing character is
        // appended per level.
        for (std::size_t i = 0; i < depth; ++i) deep += pair[0] == '[' ? "[" : R"({"k":)";
        deep += pair[0] == '[' ? "" : "0";
        deep.append(depth, pair[1]);
        const std::string doc =
            wrap(Context::Page, fmt::format(R"({{"id":"{}","name":"p","deep":{}}})", kId, deep));
        EXPECT_EQ(parse_ok(doc).pages.at(0).name, "p");
        // Unclosed, it fails cleanly too.
        const auto bad = parse_project_json(project_head() + R"({"deep":)" + deep.substr(0, deep.size() - 1));
        ASSERT_FALSE(bad.has_value());
        // Finding the message with rfind from position 0 succeeds only if the error starts with
        // it. With the last closer cut off, the outermost unknown container is the one left open,
        // so the error names its kind.
        EXPECT_EQ(
            bad.error().rfind(pair[0] == '[' ? "EOF while parsing a list" : "EOF while parsing an object", 0),
            0u)
            << bad.error();
    }
}

TEST(Read, RecursionLimit) {
    // Records never nest deep enough to meet it; the reader's own guard still
    // refuses the 128th level at its opening bracket.
    const std::string text(200, '[');
    json::Reader r(text);
    // The first 127 levels are entered and not left again, with eat() moving past each bracket.
    // The next call therefore stands on the bracket in column 128, the one the error has to name.
    for (int level = 1; level < 128; ++level) {
        ASSERT_TRUE(r.enter()) << level;
        r.eat();
    }
    EXPECT_FALSE(r.enter());
    EXPECT_EQ(r.error_text(), "recursion limit exceeded at line 1 column 128");
}

TEST(Read, IdsInEitherCaseAndSimpleForm) {
    const std::string upper = "ABCDEF01-2345-4678-9ABC-DEF012345678";
    std::string doc = wrap(Context::Page, fmt::format(R"({{"id":"{}","name":"p"}})", upper));
    const ComicProject p = parse_ok(doc);
    // Capitals are accepted, but the id is turned back into text in lower case, here and in the
    // written document.
    EXPECT_EQ(p.pages.at(0).id.to_string(), "abcdef01-2345-4678-9abc-def012345678");
    const auto text = write_comic_project_json(p);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"abcdef01-2345-4678-9abc-def012345678\""), std::string::npos);
}

TEST(Read, KeysAreMatchedAfterEscapes) {
    const ComicProject p = parse_ok(fmt::format(
        R"({{"\u0069d":"{}","t\u0069tle":"\u4f60\u597d \ud83d\ude00 \/","createdAt":"2024-01-02T03:04:05Z",)"
        R"("modifiedAt":"2024-01-02T03:04:05Z","pages":[]}})",
        kId));
    EXPECT_EQ(p.title, "你好 \xF0\x9F\x98\x80 /");
}

// ---------------------------------------------------------------------------
// Round trips

ComicProject full_project() {
    ComicProject p;
    // Not the version a new project gets, so the round trip shows that the number is carried
    // through and not reset.
    p.formatVersion = 7;
    p.id = Uuid::new_v4();
    p.title = "Quote \" back\\slash\nline 你好 \x01 end";
    // The two times lie at the first and last second of the range that can be written, each with a
    // fraction of nine digits.
    p.createdAt = {-62167219200, 1};
    p.modifiedAt = {253402300799, 999'999'999};

    ComicPage page = new_page(1);
    page.backgroundGradientEndHex = "#000000";
    page.texture = PageTexture::RadialSwirl;
    // Negative zero, the smallest subnormal, the largest double and a sum needing 17 digits test
    // the number writer where digits or a sign are easily lost.
    page.bleed = -0.0;
    page.safeAreaInset = 5e-324;
    page.width = 1.7976931348623157e308;
    page.height = 0.1 + 0.2;

    // imageBytes is left unset on this element, because it is not written and so could not come
    // back equal.
    ComicElement full = new_element(ElementKind::Lettering, 10, 20);
    full.imageStoragePath = "Assets/x.image";
    full.assetIdentifier = "";
    full.imageContentMode = ImageContentMode::Fit;
    full.imageScale = 1e-7;
    full.imageOffsetX = -1e16;
    full.imageOffsetY = 123456789.125;
    full.imageFilter = ImageFilter::EdgeWork;
    full.imageFilterIntensity = 0.5;
    full.instantAlphaEnabled = true;
    full.instantAlphaTolerance = 0.18;
    full.imageExposure = -2;
    full.imageContrast = 1.5;
    full.imageSaturation = 0;
    full.imageWarmth = -1;
    // The smallest 32-bit int, built by subtraction because the literal 2147483648 does not fit
    // that type.
    full.imageRotationQuarterTurns = -2147483647 - 1;
    full.imageFlipHorizontal = false;
    full.imageFlipVertical = true;
    full.balloonTailAnchor = 0.38;
    full.balloonTailLength = 0.28;
    full.balloonTailWidth = 0.24;
    full.balloonTailReversed = true;
    ComicBalloonTail tail = new_balloon_tail();
    tail.tip = CanvasPoint{1.25, -0.5};
    tail.style = TailStyle::Dots;
    tail.isReversed = true;
    ComicBalloonTail plain = new_balloon_tail();
    // One tail in the list has a style and a tip, the other has no style, so both the present and
    // the absent key are read back.
    plain.style.reset();
    full.balloonTails = std::vector{tail, plain};
    full.clipsToPanel = false;
    // Relies on new_element having set the artwork for lettering; -> on an empty optional is
    // undefined.
    full.artwork->nextBalloonId = Uuid::new_v4();
    full.artwork->bridgeBend = -1;
    full.fillPattern = FillPattern::Crosshatch;
    full.strokeStyle = StrokeStyle::DoubleLine;
    full.decorativeCapEnabled = true;
    full.letteringMode = LetteringMode::Multiline;
    full.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0}, {0.5, 1e-300}};
    full.isLocked = true;
    page.elements.push_back(full);
    for (ElementKind k : {ElementKind::Panel, ElementKind::Balloon, ElementKind::Caption, ElementKind::Image,
                          ElementKind::Sticker})
        page.elements.push_back(new_element(k, 300, 400));
    page.elements.push_back(bare_element());
    p.pages.push_back(page);
    p.pages.push_back(new_page(2));
    return p;
}

TEST(RoundTrip, EveryFieldReadsBackEqual) {
    const ComicProject p = full_project();
    const auto text = write_comic_project_json(p);
    ASSERT_TRUE(text.has_value()) << text.error();
    const ComicProject back = parse_ok(*text);
    EXPECT_EQ(back, p);
    // The comparison above takes -0.0 and 0.0 as equal, so a lost sign would go unnoticed without
    // this line.
    EXPECT_TRUE(std::signbit(*back.pages[0].bleed));
    // And the second write is byte for byte the first.
    EXPECT_EQ(write_comic_project_json(back).value(), *text);
    EXPECT_EQ(text->rfind("{\n  \"formatVersion\": 7,\n", 0), 0u);
    EXPECT_EQ(text->substr(text->size() - 2), "\n}");
}

TEST(RoundTrip, CompactElementReadsBack) {
    const ComicProject project = full_project();
    for (const ComicElement& e : project.pages[0].elements) {
        const std::string s = write_comic_element_json(e);
        // Line breaks inside strings are escaped, so a raw one could only come from layout.
        EXPECT_EQ(s.find('\n'), std::string::npos);
        // Reads the element on its own, without a project around it, which is why the end of the
        // text is checked here by hand.
        json::Reader r(s);
        ComicElement back;
        ASSERT_TRUE(json::read_value(r, back)) << r.error_text();
        EXPECT_TRUE(r.at_end());
        EXPECT_EQ(back, e);
    }
}

// The pretty text with every blank and line break outside strings left out.
std::string without_white_space(const std::string& pretty) {
    std::string out;
    bool in_string = false, escaped = false;
    for (char c : pretty) {
        if (in_string) {
            // A quote closes the string unless the character before it escaped it.
            in_string = escaped || c != '"';
            // A backslash that is itself escaped does not escape the next character. In a string
            // ending in \\" the first backslash sets the flag, the second clears it, and the quote
            // then closes the string.
            escaped = !escaped && c == '\\';
        } else if (c == ' ' || c == '\n') {
            continue;
        } else {
            // Outside a string, only a quote changes the state; brackets, commas, digits and the
            // rest are copied.
            in_string = c == '"';
        }
        out.push_back(c);
    }
    return out;
}

TEST(RoundTrip, CompactIsPrettyWithoutWhiteSpace) {
    ComicProject p = full_project();
    // The double space must survive, and the escaped quotes and the final backslash would make a
    // careless scan lose track of where the string ends.
    p.pages[0].elements[0].text = "keep  these \"blanks\"\n and \\";
    const std::string pretty = without_white_space(write_comic_project_json(p).value());
    for (const ComicElement& e : p.pages[0].elements)
        EXPECT_NE(pretty.find(write_comic_element_json(e)), std::string::npos) << write_comic_element_json(e);
}

TEST(Write, CompactKeepsBrokenTextApart) {
    // Only hashed, never read: two different broken texts must not write alike.
    ComicElement a = bare_element(), b = bare_element();
    // Neither byte is valid UTF-8. If both were written as the same replacement character, the two
    // elements would give the same text and so the same hash.
    a.text = "x\xFF";
    b.text = "x\xFE";
    EXPECT_NE(write_comic_element_json(a), write_comic_element_json(b));
}

TEST(RoundTrip, EnumerationNames) {
    ComicElement e = bare_element();
    e.strokeStyle = StrokeStyle::DryBrush;
    e.imageFilter = ImageFilter::DotScreen;
    e.fillPattern = FillPattern::Speedlines;
    e.letteringMode = LetteringMode::Path;
    const std::string s = write_comic_element_json(e);
    for (const char* want : {R"("imageFilter":"dotScreen")", R"("fillPattern":"speedlines")",
                             R"("strokeStyle":"dryBrush")", R"("letteringMode":"path")"})
        EXPECT_NE(s.find(want), std::string::npos) << want;
    // The list sizes and positions are fixed here, so a name inserted ahead of one of these
    // entries makes the test fail.
    EXPECT_EQ(json::enum_names<ImageFilter>().size(), 18u);
    EXPECT_EQ(json::enum_names<ImageFilter>()[17], "vignette");
    EXPECT_EQ(json::enum_names<StrokeStyle>()[10], "ink");
    EXPECT_EQ(json::enum_names<BalloonShape>()[9], "headline");
    EXPECT_EQ(json::enum_names<PageTexture>()[4], "radialSwirl");
}

}  // namespace

namespace {

// The fuzz seeds are documents the reader accepts, so that fuzzing starts from
// every form the reader knows.
TEST(FuzzSeeds, EveryJsonSeedReads) {
    const std::filesystem::path dir =
        std::filesystem::path(VANTRELO_TEST_DATA_DIR) / "fuzz-seeds" / "fuzz_json";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Other files in the directory are ignored and not counted in `seen`.
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto p = parse_project_json(text);
        // A failed seed does not end the loop, so one run lists all seeds that are refused.
        EXPECT_TRUE(p.has_value()) << entry.path() << ": " << (p ? "" : p.error());
        ++seen;
    }
    // Without this, a directory holding no .json file would pass without reading anything.
    EXPECT_GT(seen, 0);
}

}  // namespace
