#include "vantrelo/text.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace vantrelo {
namespace {

class TextTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fonts_ = new RenderFonts(load_render_fonts()); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    static const FontFace& face() { return fonts_->red_hat_text(); }
    static const RenderFonts& fonts() { return *fonts_; }

    static float width_of(std::string_view s, float size = 20.0f) { return text_line_width(face(), s, size); }

    static std::vector<std::string> lines_of(std::string_view text, float box_width, float size = 20.0f) {
        const auto layout = fit_text_block(face(), text, size, box_width, 1e9f);
        return layout ? layout->lines : std::vector<std::string>{};
    }

  private:
    static RenderFonts* fonts_;
};
RenderFonts* TextTest::fonts_ = nullptr;

Pixmap make_pixmap(std::uint32_t w, std::uint32_t h) {
    auto p = Pixmap::create(w, h);
    EXPECT_TRUE(p.has_value());
    return std::move(*p);
}

void write_png(Pixmap& pixmap, const std::string& name) {
    std::filesystem::create_directories(VANTRELO_TEST_OUTPUT_DIR);
    cairo_surface_flush(pixmap.surface());
    cairo_surface_write_to_png(pixmap.surface(),
                               (std::string(VANTRELO_TEST_OUTPUT_DIR) + "/" + name).c_str());
}

// Pixels with any alpha, and their bounding box.
struct Ink {
    int count = 0;
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
};
Ink ink_of(const Pixmap& p) {
    Ink ink;
    for (std::uint32_t y = 0; y < p.height(); ++y)
        for (std::uint32_t x = 0; x < p.width(); ++x)
            if (p.pixel(x, y).a > 0) {
                ++ink.count;
                ink.left = std::min(ink.left, int(x)), ink.right = std::max(ink.right, int(x));
                ink.top = std::min(ink.top, int(y)), ink.bottom = std::max(ink.bottom, int(y));
            }
    return ink;
}

// ---------------------------------------------------------------------------
// Wrapping and fitting

TEST_F(TextTest, NothingToDraw) {
    const char* texts[] = {"", "   ", " \n\t \r\n", "\u3000\u00A0"};
    for (const char* t : texts) EXPECT_FALSE(fit_text_block(face(), t, 20, 100, 100)) << t;
    for (float size : {1.0f, 0.5f, -3.0f, NAN, INFINITY, -INFINITY})
        EXPECT_FALSE(fit_text_block(face(), "Hello", size, 100, 100)) << size;
    EXPECT_TRUE(fit_text_block(face(), "Hello", 1.01f, 100, 100));
}

TEST_F(TextTest, SourceLinesAndTrimming) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\r\ntwo\n", {"one", "two"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"one\rtwo", {"one\rtwo"}},  // a lone carriage return is a character
        {"  lead", {"  lead"}},      // leading spaces stay
        {"tail \t\u00A0\u3000\nnext  ", {"tail", "next"}},
        {"\nafter", {"", "after"}},
        {"inner  double", {"inner  double"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.text, 1000), c.lines) << c.text;
}

TEST_F(TextTest, WrapsAtPiecesAndBreaksLongWords) {
    // Word by word: "aa bb " fits, "cc" goes to the next line.
    const float w = width_of("aa bb ") + 0.5f;
    EXPECT_EQ(lines_of("aa bb cc", w), (std::vector<std::string>{"aa bb", "cc"}));
    // A trailing space counts when deciding whether a piece still fits.
    const auto tight = lines_of("aa bb cc", width_of("aa bb") + 0.1f);
    ASSERT_GE(tight.size(), 2u);
    EXPECT_EQ(tight[0], "aa");
    EXPECT_EQ(tight[1].substr(0, 2), "bb");

    // A word wider than the box is broken between characters, as many as fit.
    const std::string word = "abcdefghijklmnop";
    const float box = width_of("abcd") + 0.01f;
    const auto lines = lines_of(word, box);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_FALSE(lines[k].empty());
        EXPECT_LE(width_of(lines[k]), box);
        if (k + 1 < lines.size()) {
            EXPECT_GT(width_of(lines[k] + lines[k + 1][0]), box) << lines[k];
        }
        joined += lines[k];
    }
    EXPECT_EQ(joined, word);
    // A box narrower than one character still holds one per line.
    EXPECT_EQ(lines_of("abc", 1.0f), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lines_of("abc", -5.0f), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TextTest, ASpaceThatOverflowsLeavesNoBlankLine) {
    // "wide" fits, "wide " does not: the space must not start a blank line.
    const float box = width_of("wide") + 0.25f * width_of(" ");
    EXPECT_EQ(lines_of("wide wide wide", box), (std::vector<std::string>{"wide", "wide", "wide"}));
}

TEST_F(TextTest, ConsecutiveSpacesMakeOneSpacePieces) {
    EXPECT_EQ(wrap_text_lines(face(), "a   b", 20, 1000), (std::vector<std::string>{"a   b"}));
    EXPECT_EQ(wrap_text_lines(face(), "   ", 20, 1000), (std::vector<std::string>{""}));
}

TEST_F(TextTest, FitShrinksUntilTheLinesFit) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    const auto at20 = fit_text_block(face(), text, 20, 120, 1e9f);
    ASSERT_TRUE(at20);
    EXPECT_EQ(at20->size, 20.0f);
    EXPECT_FLOAT_EQ(at20->line_height, 1.12f * 20.0f);

    const float box_height = 0.6f * float(at20->lines.size()) * at20->line_height;
    const auto fit = fit_text_block(face(), text, 20, 120, box_height);
    ASSERT_TRUE(fit);
    float expected = 20.0f;
    int steps = 0;
    while (expected > fit->size) expected = 0.9f * expected, ++steps;
    EXPECT_EQ(expected, fit->size);  // reached by whole steps of 0.9
    EXPECT_GT(steps, 0);
    EXPECT_EQ(fit->line_height, 1.12f * fit->size);
    EXPECT_LE(float(fit->lines.size()) * fit->line_height, box_height);
    const auto before = fit_text_block(face(), text, fit->size / 0.9f, 120, 1e9f);
    EXPECT_GT(float(before->lines.size()) * before->line_height, box_height);
}

TEST_F(TextTest, TextThatNeverFitsStopsAtTheSmallestSize) {
    const std::string text = "never fits in a box this small";
    // The loop stops at the first size of at most 7 (never below 6.5).
    for (float given : {20.0f, 7.2f, 7.0f, 3.0f, 100.0f, FLT_MAX}) {
        const auto fit = fit_text_block(face(), text, given, 10, 1);
        ASSERT_TRUE(fit) << given;
        float expected = given;
        while (expected > 7.0f) expected = std::fmax(0.9f * expected, 6.5f);
        EXPECT_EQ(fit->size, expected) << given;
        EXPECT_GE(fit->size, given <= 7.0f ? given : 6.5f);
    }
    EXPECT_EQ(fit_text_block(face(), text, 7.2f, 10, 1)->size, 6.5f);
    // Non-finite boxes still end.
    EXPECT_TRUE(fit_text_block(face(), text, 20, NAN, NAN));
    EXPECT_TRUE(fit_text_block(face(), text, 20, INFINITY, -INFINITY));
}

TEST_F(TextTest, PlacementAndCentring) {
    TextBlockLayout layout{{"ab", "a  b"}, 20, 22.4f};
    const float asc = face().ascent(), desc = face().descent();
    const auto left_aligned = place_text_block(face(), layout, 10, 30, 200, 100, false);
    ASSERT_EQ(left_aligned.size(), 2u);
    EXPECT_EQ(left_aligned[0].x, 10.0f);
    EXPECT_EQ(left_aligned[0].baseline, 30.0f + asc * 20.0f / (asc - desc));
    EXPECT_EQ(left_aligned[1].baseline, left_aligned[0].baseline + 22.4f);

    const auto centred = place_text_block(face(), layout, 10, 30, 200, 100, true);
    EXPECT_EQ(centred[0].baseline, left_aligned[0].baseline + (100.0f - 2 * 22.4f) / 2.0f);
    EXPECT_FLOAT_EQ(centred[0].x, 10.0f + (200.0f - width_of("ab")) / 2.0f);
    // Inner double spaces count towards the width.
    EXPECT_LT(centred[1].x, centred[0].x);
    EXPECT_FLOAT_EQ(centred[1].x, 10.0f + (200.0f - width_of("a  b")) / 2.0f);

    // Trailing spaces are gone before centring.
    const auto fitted = fit_text_block(face(), "ab   ", 20, 200, 100);
    ASSERT_TRUE(fitted);
    EXPECT_FLOAT_EQ(place_text_block(face(), *fitted, 10, 30, 200, 100, true)[0].x, centred[0].x);

    // A block taller than its box starts at the top; a line wider than the box at the left.
    const auto overflow = place_text_block(face(), {{"a very long line", "b", "c", "d", "e"}, 20, 22.4f}, 10,
                                           30, width_of("a very"), 20, true);
    EXPECT_EQ(overflow[0].baseline, left_aligned[0].baseline);
    EXPECT_EQ(overflow[0].x, 10.0f);
}

// ---------------------------------------------------------------------------
// Blending

TEST(GlyphBlend, SourceOverArithmetic) {
    Pixmap p = make_pixmap(6, 1);
    // Fill with premultiplied (R, G, B, A) = (40, 60, 80, 100), one broken pixel whose red exceeds its alpha.
    std::uint8_t* data = p.data();
    for (int x = 0; x < 6; ++x) {
        const std::uint32_t word =
            x == 5 ? (10u << 24 | 200u << 16 | 5u << 8 | 5u) : (100u << 24 | 40u << 16 | 60u << 8 | 80u);
        std::memcpy(data + 4 * x, &word, 4);
    }
    p.mark_dirty();
    GlyphCoverage g{0, 0, 6, 1, {0, 2, 3, 128, 255, 3}};
    blend_glyph_coverage(p, g, RgbaColor{200, 100, 50, 255}, 0, {});
    using P = Pixmap::Premultiplied;
    EXPECT_EQ(p.pixel(0, 0), (P{40, 60, 80, 100}));   // no coverage
    EXPECT_EQ(p.pixel(1, 0), (P{40, 60, 80, 100}));   // 2/255 is below 0.01
    EXPECT_EQ(p.pixel(2, 0), (P{41, 60, 79, 101}));   // a = 3
    EXPECT_EQ(p.pixel(3, 0), (P{120, 80, 64, 177}));  // a = 128
    EXPECT_EQ(p.pixel(4, 0), (P{200, 100, 50, 255}));
    EXPECT_EQ(p.pixel(5, 0), (P{200, 5, 5, 10}));  // would end with red above alpha: left alone

    // The colour's alpha scales the coverage: alpha 128 at full coverage paints like 128/255 coverage.
    Pixmap q = make_pixmap(1, 1);
    std::uint32_t word = 100u << 24 | 40u << 16 | 60u << 8 | 80u;
    std::memcpy(q.data(), &word, 4);
    q.mark_dirty();
    blend_glyph_coverage(q, GlyphCoverage{0, 0, 1, 1, {255}}, RgbaColor{200, 100, 50, 128}, 0, {});
    EXPECT_EQ(q.pixel(0, 0), (P{120, 80, 64, 177}));

    // Boxes partly or wholly outside the raster and a non-finite turn.
    Pixmap r = make_pixmap(2, 2);
    blend_glyph_coverage(r, GlyphCoverage{-1, -1, 2, 2, {255, 255, 255, 255}}, RgbaColor{0, 0, 0, 255}, 0,
                         {});
    EXPECT_EQ(r.pixel(0, 0).a, 255);
    EXPECT_EQ(r.pixel(1, 1).a, 0);
    blend_glyph_coverage(r, GlyphCoverage{5, 5, 1, 1, {255}}, RgbaColor{0, 0, 0, 255}, 0, {});
    for (float turn : {0.0f, 30.0f}) {
        blend_glyph_coverage(r, GlyphCoverage{INT32_MAX - 1, 1, 4, 1, {255, 255, 255, 255}},
                             RgbaColor{0, 0, 0, 255}, turn, {});
        blend_glyph_coverage(r, GlyphCoverage{INT32_MIN, 1, 4, 1, {255, 255, 255, 255}},
                             RgbaColor{0, 0, 0, 255}, turn, {});
    }
    blend_glyph_coverage(r, GlyphCoverage{1, 1, 1, 1, {255}}, RgbaColor{0, 0, 0, 255}, NAN, {});
    blend_glyph_coverage(r, GlyphCoverage{1, 1, 1, 1, {255}}, RgbaColor{0, 0, 0, 255}, 30, {NAN, 0});
    EXPECT_EQ(r.pixel(1, 1).a, 0);
}

TEST(GlyphBlend, EveryCoverageByteFollowsTheRule) {
    // The rule written out plainly, against every coverage byte, several
    // colour alphas and a background that is partly transparent.
    const std::uint32_t background = 90u << 24 | 20u << 16 | 45u << 8 | 90u;
    for (std::uint8_t colour_alpha : {0, 1, 77, 128, 254, 255}) {
        const RgbaColor colour{200, 100, 50, colour_alpha};
        Pixmap p = make_pixmap(256, 1);
        for (int x = 0; x < 256; ++x) std::memcpy(p.data() + 4 * x, &background, 4);
        p.mark_dirty();
        GlyphCoverage g{0, 0, 256, 1, {}};
        for (int b = 0; b < 256; ++b) g.coverage.push_back(std::uint8_t(b));
        blend_glyph_coverage(p, g, colour, 0, {});
        for (int b = 0; b < 256; ++b) {
            Pixmap::Premultiplied want{20, 45, 90, 90};
            const float v = float(b) / 255.0f;
            if (v > 0.01f) {
                const std::uint32_t a = std::uint32_t(std::fmin(std::round(float(colour_alpha) * v), 255.0f));
                const auto mix = [a](std::uint32_t c, std::uint32_t d) {
                    return std::min<std::uint32_t>((a * c + (255 - a) * d) / 255, 255);
                };
                want = {std::uint8_t(mix(200, 20)), std::uint8_t(mix(100, 45)), std::uint8_t(mix(50, 90)),
                        std::uint8_t(std::min<std::uint32_t>(a + (255 - a) * 90 / 255, 255))};
                if (want.r > want.a || want.g > want.a || want.b > want.a) want = {20, 45, 90, 90};
            }
            EXPECT_EQ(p.pixel(std::uint32_t(b), 0), want) << "alpha " << int(colour_alpha) << " byte " << b;
        }
    }
}

TEST(GlyphBlend, TurnedSquareHasNoHoles) {
    // A solid 40 x 40 square turned 30 degrees about its centre.
    GlyphCoverage square{30, 30, 40, 40, std::vector<std::uint8_t>(1600, 255)};
    Pixmap p = make_pixmap(100, 100);
    blend_glyph_coverage(p, square, RgbaColor{0, 0, 0, 255}, 30, {50, 50});
    write_png(p, "text-turned-square.png");
    const float c = std::cos(30.0f * 3.14159265f / 180.0f), s = std::sin(30.0f * 3.14159265f / 180.0f);
    int inside = 0, holes = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Back into the square's frame; well inside it must be painted.
            const float dx = float(x) - 50, dy = float(y) - 50;
            const float u = dx * c + dy * s, v = dy * c - dx * s;
            if (std::fabs(u) < 18 && std::fabs(v) < 18) {
                ++inside;
                holes += p.pixel(std::uint32_t(x), std::uint32_t(y)).a != 255;
            }
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(p.pixel(50, 50).a, 255);
    EXPECT_EQ(p.pixel(43, 25).a, 255);  // near the turned top corner at (42.7, 22.7)
    EXPECT_EQ(p.pixel(30, 30).a, 0);    // the unturned corner is empty now
}

// ---------------------------------------------------------------------------
// Drawing text blocks

TEST_F(TextTest, TurnedGlyphHasNoHoles) {
    // A large I drawn straight and turned by 30 degrees: every pixel whose
    // inversely turned position lies deep inside the straight glyph is solid.
    Pixmap straight = make_pixmap(300, 300);
    Pixmap turned = make_pixmap(300, 300);
    const RgbaColor black{0, 0, 0, 255};
    layout_text_block(straight, face(), "I", 220, 50, 40, 200, 220, black, true, 0, 150, 150);
    layout_text_block(turned, face(), "I", 220, 50, 40, 200, 220, black, true, 30, 150, 150);
    write_png(straight, "text-glyph-straight.png");
    write_png(turned, "text-glyph-turned-30.png");
    const float c = std::cos(30.0f * 3.14159265f / 180.0f), s = std::sin(30.0f * 3.14159265f / 180.0f);
    auto solid = [&](int x, int y) {
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) {
                if (x + i < 0 || y + j < 0 || x + i >= 300 || y + j >= 300) return false;
                if (straight.pixel(std::uint32_t(x + i), std::uint32_t(y + j)).a != 255) return false;
            }
        return true;
    };
    int inside = 0, holes = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const float dx = float(x) - 150, dy = float(y) - 150;
            const int sx = int(std::lround(150 + dx * c + dy * s)),
                      sy = int(std::lround(150 + dy * c - dx * s));
            if (!solid(sx, sy)) continue;
            ++inside;
            holes += turned.pixel(std::uint32_t(x), std::uint32_t(y)).a != 255;
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(holes, 0);
    // Same amount of ink, give or take the edges.
    EXPECT_NEAR(double(ink_of(turned).count), double(ink_of(straight).count), 0.06 * ink_of(straight).count);
}

TEST_F(TextTest, DrawsCentredInTheBox) {
    Pixmap p = make_pixmap(320, 160);
    const RgbaColor colour{30, 60, 200, 255};
    layout_text_block(p, face(), "Hello there,\nballoon text!", 24, 20, 20, 280, 120, colour, true, 0, 0, 0);
    write_png(p, "text-centred.png");
    const Ink ink = ink_of(p);
    ASSERT_GT(ink.count, 500);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 160.0, 3.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 80.0, 8.0);
    // Fully covered pixels hold the colour itself.
    bool found = false;
    for (std::uint32_t y = 0; y < 160 && !found; ++y)
        for (std::uint32_t x = 0; x < 320 && !found; ++x)
            if (p.pixel(x, y).a == 255) {
                EXPECT_EQ(p.pixel(x, y), (Pixmap::Premultiplied{30, 60, 200, 255}));
                found = true;
            }
    EXPECT_TRUE(found);
}

TEST_F(TextTest, DrawsNothingForBadInput) {
    const RgbaColor black{0, 0, 0, 255};
    struct Case {
        const char* text;
        float size, left, top, width, height, rotation, pivot_x;
    };
    const Case cases[] = {
        {"   ", 20, 0, 0, 100, 100, 0, 0},          {"Hi", 1, 0, 0, 100, 100, 0, 0},
        {"Hi", NAN, 0, 0, 100, 100, 0, 0},          {"Hi", 20, NAN, 0, 100, 100, 0, 0},
        {"Hi", 20, 0, INFINITY, 100, 100, 0, 0},    {"Hi", 20, 0, 0, 100, 100, NAN, 0},
        {"Hi", 20, 0, 0, 100, 100, 30, INFINITY},   {"Hi", 20, 1e9f, 0, 100, 100, 0, 0},
        {"Hi", 20, -1e30f, 1e30f, 100, 100, 45, 0},
    };
    for (const Case& c : cases) {
        Pixmap p = make_pixmap(64, 64);
        layout_text_block(p, face(), c.text, c.size, c.left, c.top, c.width, c.height, black, true,
                          c.rotation, c.pivot_x, 0);
        EXPECT_EQ(ink_of(p).count, 0) << c.text << " " << c.size << " " << c.left;
    }
    // A huge size is shrunk to the box, and huge glyphs are limited to the raster.
    Pixmap p = make_pixmap(64, 64);
    layout_text_block(p, face(), "Hi", 1e30f, 0, 0, 64, 64, black, false, 0, 0, 0);
    EXPECT_GT(ink_of(p).count, 0);
    // An I far larger than the raster, its stem across the middle.
    const auto outline = face().outline(face().glyph_id(U'I'));
    ASSERT_TRUE(outline);
    const float size = 20000, scale = face().scale_for_size(size);
    const float left = 32 - scale * (outline->x_min + outline->x_max) / 2;
    const float top =
        32 + 0.5f * scale * outline->y_max - face().ascent() * size / (face().ascent() - face().descent());
    Pixmap big = make_pixmap(64, 64);
    layout_text_block(big, face(), "I", size, left, top, 1e6f, 1e6f, black, false, 10, 32, 32);
    write_png(big, "text-huge-glyph.png");
    EXPECT_GT(ink_of(big).count, 0);
}

TEST_F(TextTest, GlyphsReachingPastTheFontBoxAreNotCulled) {
    // Some commas below of the text face (Romanian, Latvian) reach below the box
    // the font declares. A large line just above the raster must still draw the
    // part that pokes in.
    const FontFace::UnitBox declared = face().bounds();
    char32_t deep = 0;
    std::optional<GlyphOutline> outline;
    for (char32_t c : std::u32string_view(U"\u0219\u021B\u0146\u0137")) {
        outline = face().outline(face().glyph_id(c));
        if (outline && outline->y_min < declared.y_min) {
            deep = c;
            break;
        }
    }
    ASSERT_NE(deep, 0u) << "the face's descenders all lie inside its declared box";
    const float size = 1000, scale = face().scale_for_size(size);
    const float baseline = 3.0f + outline->y_min * scale;  // ink bottom 3 px into the raster
    const float top = baseline - face().ascent() * scale;
    Pixmap p = make_pixmap(600, 20);
    std::string text;
    text += char(0xC0 | (deep >> 6));
    text += char(0x80 | (deep & 0x3F));
    layout_text_block(p, face(), text, size, 0, top, 2000, 2000, RgbaColor{0, 0, 0, 255}, false, 0, 0, 0);
    EXPECT_GT(ink_of(p).count, 0);
}

TEST_F(TextTest, ChineseWithTheFallbackFont) {
    ASSERT_NE(fonts().fallback(), nullptr);
    const std::string text = "\u4F60\u597D\uFF0C\u4E16\u754C";  // 你好，世界
    const FontFace& chosen = pick_render_font(fonts(), std::string("Bangers-Regular"), text);
    EXPECT_EQ(&chosen, fonts().fallback());
    Pixmap p = make_pixmap(240, 80);
    layout_text_block(p, chosen, text, 36, 10, 10, 220, 60, RgbaColor{0, 0, 0, 255}, true, 0, 0, 0);
    write_png(p, "text-chinese-fallback.png");
    const Ink ink = ink_of(p);
    EXPECT_GT(ink.count, 800);
    EXPECT_GT(ink.right - ink.left, 150);
    const auto fit = fit_text_block(chosen, text, 36, 220, 60);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->lines, (std::vector<std::string>{text}));
}

TEST_F(TextTest, WithoutFallbackMissingCharactersDrawTheMissingGlyph) {
    const RenderFonts plain = load_render_fonts(std::span<const FontFileCandidate>{});
    const std::string world = "\u4E16\u754C";  // 世界: neither is in the embedded faces
    const FontFace& chosen = pick_render_font(plain, std::string("RedHatText"), world);
    EXPECT_EQ(&chosen, &plain.red_hat_text());
    ASSERT_EQ(chosen.glyph_id(U'\u4E16'), 0u);
    auto draw = [&](const std::string& text) {
        Pixmap p = make_pixmap(160, 60);
        layout_text_block(p, chosen, text, 36, 10, 10, 140, 40, RgbaColor{0, 0, 0, 255}, false, 0, 0, 0);
        return p;
    };
    Pixmap drawn = draw(world);
    write_png(drawn, "text-missing-glyphs.png");
    // Two different missing characters look the same: both are glyph 0, drawn when it has a shape.
    const Pixmap same = draw("\u4E2D\u6587");
    EXPECT_EQ(pixmap_to_rgba_image(drawn), pixmap_to_rgba_image(same));
    EXPECT_EQ(ink_of(drawn).count > 0, chosen.outline(0).has_value());
}

TEST_F(TextTest, RotatedBlockTurnsAboutThePivot) {
    Pixmap p = make_pixmap(200, 200);
    layout_text_block(p, face(), "Turned text", 24, 40, 80, 120, 40, RgbaColor{150, 20, 20, 255}, true, 90,
                      100, 100);
    write_png(p, "text-turned-90.png");
    const Ink ink = ink_of(p);
    // Turned a quarter clockwise about the box's centre: now tall and narrow, still centred.
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 100.0, 4.0);
}

}  // namespace
}  // namespace vantrelo
