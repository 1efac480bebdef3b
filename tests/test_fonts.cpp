/*
 * Pins which font files are tried and in what order, how the embedded faces and the optional
 * fallback are loaded and chosen, and what glyph outlines and rasters look like. Tests get their
 * faces either through an empty candidate list, which leaves the fallback null, or from font files
 * on the machine; the latter need WenQuanYi Micro Hei installed at the path below. The glyph tests
 * work on embedded faces alone and check rasters against the outline of the same glyph.
 */
#include "vantrelo/fonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "vantrelo/font_paths.h"

namespace vantrelo {
namespace {

// A fallback face is named after the file it came from, so these paths serve both as candidates
// and as expected names.
const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string write_output_file(const std::string& name, std::string_view bytes) {
    std::filesystem::create_directories(VANTRELO_TEST_OUTPUT_DIR);
    const std::string path = std::string(VANTRELO_TEST_OUTPUT_DIR) + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

RenderFonts fonts_without_fallback() {
    // The explicit empty list means no fallback; the call without arguments searches the system's
    // fonts instead.
    return load_render_fonts(std::span<const FontFileCandidate>{});
}

TEST(FontPaths, WindowsDirectoryFirstThenDebianFonts) {
    const std::vector<FontFileCandidate> expected{{"C:\\Windows\\Fonts\\msyh.ttc", 0},
                                                  {"C:\\Windows\\Fonts\\simhei.ttf", 0},
                                                  {"C:\\Windows\\Fonts\\segoeui.ttf", 0},
                                                  {kMicroHei, 0},
                                                  {kDejaVu, 0}};
    EXPECT_EQ(render_fallback_font_candidates(), expected);
    const std::vector<FontFileCandidate> interface {
        {"C:\\Windows\\Fonts\\msyh.ttc", 0}, {"C:\\Windows\\Fonts\\simhei.ttf", 0}, { kMicroHei, 0 }
    };
    // Same order as above, but without segoeui.ttf and DejaVuSans.ttf.
    EXPECT_EQ(interface_cjk_font_candidates(), interface);
}

TEST(FontPaths, FirstReadableFileWins) {
    const std::string empty = write_output_file("fonts-empty.bin", "");
    const std::string junk = write_output_file("fonts-junk.bin", "not a font");
    // The missing and the zero-byte file are passed over. The junk file is taken because this step
    // looks only for bytes and does not parse them, and its face index 3 comes back unchanged in
    // `source`.
    const std::vector<FontFileCandidate> candidates{{"/nonexistent/font.ttf", 0}, {empty, 0}, {junk, 3}};
    const auto found = read_first_font_file(candidates);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, (FontFileCandidate{junk, 3}));
    EXPECT_EQ(std::string(found->bytes.begin(), found->bytes.end()), "not a font");
    EXPECT_FALSE(read_first_font_file(std::span(candidates).first(2)));
}

TEST(RenderFonts, EmbeddedFacesAndTheirMetrics) {
    const RenderFonts fonts = fonts_without_fallback();
    EXPECT_EQ(fonts.fallback(), nullptr);
    for (const FontFace* face : {&fonts.red_hat_text(), &fonts.bangers(), &fonts.bebas_neue()}) {
        SCOPED_TRACE(face->name());
        EXPECT_GT(face->ascent(), 0.0f);
        EXPECT_LT(face->descent(), 0.0f);
        // The descent is negative, so the difference is the full height: an ascent of 800 and a
        // descent of -200 give 20 / 1000 = 0.02 at size 20.
        EXPECT_FLOAT_EQ(face->scale_for_size(20.0f), 20.0f / (face->ascent() - face->descent()));
        const std::uint32_t a = face->glyph_id(U'A');
        EXPECT_NE(a, 0u);
        EXPECT_GT(face->advance(a), 0.0f);
        EXPECT_EQ(face->char_advance(U'A'), face->advance(a));
        EXPECT_GT(face->char_advance(U' '), 0.0f);
        EXPECT_EQ(face->glyph_id(U'\u4E2D'), 0u);  // none of them carries Chinese
    }
    EXPECT_EQ(fonts.red_hat_text().name(), "RedHatText");
    EXPECT_EQ(fonts.bangers().name(), "Bangers");
    EXPECT_EQ(fonts.bebas_neue().name(), "BebasNeue");
}

TEST(RenderFonts, FallbackSkipsUnreadableAndUnparsableFiles) {
    const std::string junk = write_output_file("fonts-junk.ttf", "not a font at all");
    // Here a candidate must also parse and hold the face index asked for, so the search goes past
    // the junk file and DejaVu's index 7. The valid DejaVu entry at the end shows that the first
    // face to load wins.
    const std::vector<FontFileCandidate> candidates{
        {"/nonexistent/msyh.ttc", 0}, {junk, 0}, {kDejaVu, 7}, {kMicroHei, 0}, {kDejaVu, 0}};
    const RenderFonts fonts = load_render_fonts(candidates);
    ASSERT_NE(fonts.fallback(), nullptr);
    EXPECT_EQ(fonts.fallback()->name(), kMicroHei);  // DejaVu has no face 7
    EXPECT_NE(fonts.fallback()->glyph_id(U'\u4E2D'), 0u);
}

TEST(RenderFonts, DefaultFallbackOnThisSystem) {
    const RenderFonts fonts = load_render_fonts();
    ASSERT_NE(fonts.fallback(), nullptr);
    EXPECT_EQ(fonts.fallback()->name(), kMicroHei);
}

TEST(RenderFonts, FacesSurviveAMove) {
    RenderFonts fonts = load_render_fonts();
    // Addresses taken before the move must still be those of the faces afterwards, so a FontFace
    // pointer stays good when its RenderFonts is moved.
    const FontFace* fallback = fonts.fallback();
    const FontFace* text_face = &fonts.red_hat_text();
    RenderFonts moved = std::move(fonts);
    EXPECT_EQ(moved.fallback(), fallback);
    EXPECT_EQ(&moved.red_hat_text(), text_face);
    EXPECT_NE(moved.red_hat_text().glyph_id(U'x'), 0u);
}

TEST(PickRenderFont, ByNameAndByText) {
    const RenderFonts with = load_render_fonts();
    const RenderFonts without = fonts_without_fallback();
    ASSERT_NE(with.fallback(), nullptr);
    struct Case {
        std::optional<std::string> name;
        std::string text;
        const char* with_fallback;
        const char* without_fallback;
    };
    // The text decides first: one character above U+007F, even an accented letter, selects the
    // fallback if there is one. Otherwise a case-sensitive search inside the name decides, so
    // "MyBangersBold" gives Bangers while "bangers", like an empty or absent name, ends at
    // RedHatText.
    const Case cases[] = {
        {std::nullopt, "Hello", "RedHatText", "RedHatText"},
        {"", "Hello", "RedHatText", "RedHatText"},
        {"RedHatText", "Hello", "RedHatText", "RedHatText"},
        {"Bangers-Regular", "Hello", "Bangers", "Bangers"},
        {"MyBangersBold", "Hello", "Bangers", "Bangers"},
        {"bangers", "Hello", "RedHatText", "RedHatText"},
        {"BebasNeue-Regular", "Hello", "BebasNeue", "BebasNeue"},
        {"Bebas Bangers", "Hello", "Bangers", "Bangers"},  // Bangers is looked for first
        {"Bangers-Regular", "\u4F60\u597D", kMicroHei, "Bangers"},
        {std::nullopt, "caf\u00E9", kMicroHei, "RedHatText"},
        {"BebasNeue-Regular", "ASCII then \u00A0", kMicroHei, "BebasNeue"},
        {"BebasNeue-Regular", "~\x7F", "BebasNeue", "BebasNeue"},  // U+007F is still ASCII
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.name.value_or("(none)"));
        EXPECT_EQ(pick_render_font(with, c.name, c.text).name(), c.with_fallback);
        EXPECT_EQ(pick_render_font(without, c.name, c.text).name(), c.without_fallback);
    }
}

TEST(FontFace, OutlineInFontUnits) {
    const RenderFonts fonts = fonts_without_fallback();
    for (const FontFace* face : {&fonts.red_hat_text(), &fonts.bangers(), &fonts.bebas_neue()}) {
        SCOPED_TRACE(face->name());
        const auto o = face->outline(face->glyph_id(U'O'));
        ASSERT_TRUE(o);
        ASSERT_FALSE(o->segments.empty());
        // The letter O: two contours, both closed, curved, sitting on the baseline.
        int contours = 1;
        bool curved = false;
        // The segment list does not mark contours, so a new one is counted wherever a segment
        // starts away from the previous segment's end.
        for (std::size_t k = 1; k < o->segments.size(); ++k) {
            const PointF prev = o->segments[k - 1].to;
            const PointF from = o->segments[k].from;
            if (std::fabs(prev.x - from.x) > 0.01f || std::fabs(prev.y - from.y) > 0.01f) ++contours;
        }
        for (const GlyphSegment& s : o->segments) curved = curved || s.kind != GlyphSegment::Kind::Line;
        EXPECT_EQ(contours, 2);
        EXPECT_TRUE(curved);
        // A round letter may dip slightly below the baseline, hence a tolerance of 5% of the
        // ascent instead of zero.
        EXPECT_LT(std::fabs(o->y_min), 0.05f * face->ascent());
        EXPECT_GT(o->y_max, 0.4f * face->ascent());
        EXPECT_LE(o->y_max, face->ascent() * 1.1f);
        EXPECT_LT(o->x_min, o->x_max);
        for (const GlyphSegment& s : o->segments) {
            for (PointF p : {s.from, s.to}) {
                EXPECT_GE(p.x, o->x_min);
                EXPECT_LE(p.x, o->x_max);
                EXPECT_GE(p.y, o->y_min);
                EXPECT_LE(p.y, o->y_max);
            }
        }
        // The space has a glyph but nothing to draw, and gives the same empty result as an unknown
        // glyph.
        EXPECT_FALSE(face->outline(face->glyph_id(U' ')));
        EXPECT_FALSE(face->outline(0xFFFFFFu));  // no such glyph
    }
}

TEST(FontFace, RasterizedGlyphCoverage) {
    const RenderFonts fonts = fonts_without_fallback();
    const FontFace& face = fonts.red_hat_text();
    const std::uint32_t glyph = face.glyph_id(U'I');
    const float size = 40.0f;
    const auto g = face.rasterize(glyph, size, 10.25f, 50.0f);
    ASSERT_TRUE(g);
    const float scale = face.scale_for_size(size);
    const auto o = face.outline(glyph);
    ASSERT_TRUE(o);
    // Font units run upwards from the baseline and pixel rows run downwards, so y_max gives the
    // top row and y_min the bottom. Rounding outwards keeps partly covered edge pixels inside the
    // box.
    EXPECT_EQ(g->left, int(std::floor(10.25f + o->x_min * scale)));
    EXPECT_EQ(g->top, int(std::floor(50.0f - o->y_max * scale)));
    EXPECT_EQ(g->top + g->height, int(std::ceil(50.0f - o->y_min * scale)));
    ASSERT_EQ(g->coverage.size(), std::size_t(g->width * g->height));
    // The stem's middle is fully covered; the box's corners of a serif-less I are not.
    EXPECT_FLOAT_EQ(g->at(g->width / 2, g->height / 2), 1.0f);
    float total = 0;
    for (std::uint8_t v : g->coverage) total += float(v) / 255.0f;
    // The letter is taken as a plain rectangle: its box in font units, scaled once for each axis,
    // should match the summed coverage within 10%.
    const float stem_area = (o->x_max - o->x_min) * (o->y_max - o->y_min) * scale * scale;
    EXPECT_NEAR(total, stem_area, 0.1f * stem_area);

    // Clipped to a window, off the window, and non-finite placements.
    const auto clipped = face.rasterize(glyph, size, 10.25f, 50.0f, PixelRect{0, 0, 1000, g->top + 5});
    // The window ends five rows below the glyph's top and is wider than the glyph, so only the
    // height is cut.
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->height, 5);
    // Both indexes lie in row 0, at the middle column, so clipping must leave that pixel's
    // coverage unchanged.
    EXPECT_EQ(clipped->coverage[std::size_t(clipped->width / 2)], g->coverage[std::size_t(g->width / 2)]);
    EXPECT_FALSE(face.rasterize(glyph, size, 10.25f, 50.0f, PixelRect{200, 200, 300, 300}));
    EXPECT_FALSE(face.rasterize(glyph, size, NAN, 50.0f));
    EXPECT_FALSE(face.rasterize(glyph, INFINITY, 10.0f, 50.0f));
    // 1e30 is finite but far outside the range of an int pixel position, so testing for NaN and
    // infinity alone would not stop it.
    EXPECT_FALSE(face.rasterize(glyph, size, 1e30f, 50.0f, PixelRect{0, 0, 100, 100}));
    EXPECT_FALSE(face.rasterize(face.glyph_id(U' '), size, 10.0f, 50.0f));
}

}  // namespace
}  // namespace vantrelo
