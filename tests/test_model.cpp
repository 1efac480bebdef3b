/*
 * Exercises the comic model through its free functions: colour parsing, element defaults, balloon
 * tails and chains, page names, id refresh, styles and photo attachment, plus Uuid. The tests
 * mostly build elements with new_element, change some fields by hand, call one function and
 * compare the result. Elements placed in a page are copies, so later edits go through
 * page.elements while the originals keep their old ids for comparison. Balloons link to one
 * another by id through artwork->nextBalloonId, and chains are reported as indices into
 * page.elements.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "vantrelo/core.h"

using namespace vantrelo;

namespace {

struct HexCase {
    const char* text;
    RgbaColor want;
};

class ParseHexColor : public ::testing::TestWithParam<HexCase> {};

TEST_P(ParseHexColor, GivesTheChannels) {
    const HexCase& c = GetParam();
    EXPECT_EQ(parse_hex_color(c.text), c.want) << c.text;
}

// Pairs of digits are read on their own, so a bad pair turns just its own channel into 255:
// #10ZZ40 gives 16, 255, 64. A sign is accepted inside a pair, so +F reads as 15. The straddling
// case is six bytes, paired as 1 C3, A9 2 and 33, which leaves blue as the one good channel. Its
// literal is in two parts because the hex escape would otherwise swallow the digits 233.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHexColor,
    ::testing::Values(HexCase{"#FFE064", {255, 224, 100, 255}}, HexCase{"FFE064", {255, 224, 100, 255}},
                      HexCase{"  ##ffe064 \t", {255, 224, 100, 255}},
                      HexCase{"\xE3\x80\x80#FFE064\xC2\xA0",
                              {255, 224, 100, 255}},  // ideographic and no-break spaces
                      HexCase{"#FFFFFF00", {255, 255, 255, 0}}, HexCase{"#FFF", {255, 255, 255, 255}},
                      HexCase{"", {255, 255, 255, 255}}, HexCase{"#ZZ2040", {255, 32, 64, 255}},
                      HexCase{"#10ZZ40", {16, 255, 64, 255}}, HexCase{"#+F0000", {15, 0, 0, 255}},
                      // three two-byte characters: six bytes, every pair non-hex
                      HexCase{"\xC3\xA9\xC3\xA9\xC3\xA9", {255, 255, 255, 255}},
                      // a two-byte character straddles the red/green boundary
                      HexCase{"1\xC3\xA9"
                              "233",
                              {255, 255, 0x33, 255}},
                      HexCase{"#11223344", {0x11, 0x22, 0x33, 0x44}}));

TEST(NewElement, DefaultsPerKind) {
    // The coordinates name the centre: with a size of 190 by 104 the origin is 100 - 95 = 5 and
    // 100 - 52 = 48.
    const ComicElement balloon = new_element(ElementKind::Balloon, 100, 100);
    EXPECT_EQ(balloon.frame.origin, (CanvasPoint{5, 48}));
    EXPECT_EQ(balloon.frame.size, (CanvasSize{190, 104}));
    // ASSERT ends the test on failure, which matters because the lines below dereference the
    // optional.
    ASSERT_TRUE(balloon.balloonTails);
    ASSERT_EQ(balloon.balloonTails->size(), 1u);
    EXPECT_EQ((*balloon.balloonTails)[0].length, 0.28);
    EXPECT_EQ((*balloon.balloonTails)[0].style, TailStyle::Curved);
    ASSERT_TRUE(balloon.artwork);
    EXPECT_EQ(balloon.artwork->bridgeBend, 0.15);
    EXPECT_TRUE(balloon.artwork->shadow);
    EXPECT_FALSE(balloon.imageScale);

    const ComicElement sticker = new_element(ElementKind::Sticker, 0, 0);
    EXPECT_EQ(sticker.fillHex, "#FFFFFF00");
    EXPECT_EQ(sticker.strokeWidth, 0);
    EXPECT_EQ(sticker.imageContentMode, ImageContentMode::Fit);
    EXPECT_EQ(sticker.instantAlphaTolerance, 0.18);
    EXPECT_FALSE(sticker.balloonTails);

    const ComicElement lettering = new_element(ElementKind::Lettering, 0, 0);
    EXPECT_EQ(lettering.rotationDegrees, -6);
    EXPECT_EQ(lettering.artwork->gradientEndHex, "#FF6B57");
    EXPECT_EQ(lettering.letteringDepth, 6);

    const ComicElement panel = new_element(ElementKind::Panel, 0, 0);
    EXPECT_EQ(panel.fillPattern, FillPattern::None);
    EXPECT_EQ(panel.imageContentMode, ImageContentMode::Fill);
    // Equal arguments still give distinct ids.
    EXPECT_NE(panel.id, new_element(ElementKind::Panel, 0, 0).id);
}

TEST(EffectiveTails, ListLegacyAndNone) {
    ComicElement b = new_element(ElementKind::Balloon, 0, 0);
    // A list that is present but empty means no tails and must not fall back to the single-tail
    // fields.
    b.balloonTails = std::vector<ComicBalloonTail>{};
    EXPECT_TRUE(effective_balloon_tails(b).empty());

    // With the list absent, one tail is built from the single-tail fields; with those absent too,
    // its anchor, length and width take default values.
    b.balloonTails.reset();
    b.balloonTailAnchor.reset();
    b.balloonTailLength.reset();
    b.balloonTailWidth.reset();
    b.balloonTailReversed.reset();
    const auto legacy = effective_balloon_tails(b);
    ASSERT_EQ(legacy.size(), 1u);
    EXPECT_EQ(legacy[0].anchor, 0.38);
    EXPECT_EQ(legacy[0].length, 0.24);
    EXPECT_EQ(legacy[0].width, 0.22);
    EXPECT_EQ(legacy[0].style, TailStyle::Curved);
    // Two calls on the same element give different ids, so the id of such a tail can't be kept to
    // find it again.
    EXPECT_NE(legacy[0].id, effective_balloon_tails(b)[0].id);

    EXPECT_TRUE(effective_balloon_tails(new_element(ElementKind::Caption, 0, 0)).empty());
}

TEST(RenumberPages, OnlyDefaultNames) {
    // The new number is the position in the list plus one, counting pages that keep their names:
    // "Page " at index 2 becomes "Page 3" although "Intro" sits before it. A missing number still
    // counts as a default name, while trailing text as in "Page 12x" does not.
    std::vector<ComicPage> pages(4);
    pages[0].name = "Page 7";
    pages[1].name = "Intro";
    pages[2].name = "Page ";
    pages[3].name = "Page 12x";
    renumber_default_page_names(pages);
    EXPECT_EQ(pages[0].name, "Page 1");
    EXPECT_EQ(pages[1].name, "Intro");
    EXPECT_EQ(pages[2].name, "Page 3");
    EXPECT_EQ(pages[3].name, "Page 12x");
}

TEST(RefreshPageIds, KeepsChainsOnThePage) {
    ComicPage page = new_page(1);
    ComicElement a = new_element(ElementKind::Balloon, 0, 0);
    ComicElement b = new_element(ElementKind::Balloon, 0, 0);
    ComicElement c = new_element(ElementKind::Balloon, 0, 0);
    a.artwork->nextBalloonId = b.id;
    // This id belongs to no element of the page, so the link has nothing to be mapped to and must
    // be dropped.
    c.artwork->nextBalloonId = Uuid::new_v4();
    c.imageStoragePath = "Assets/x.image";
    page.elements = {a, b, c};
    const Uuid old_page = page.id;
    refresh_page_ids(page);
    EXPECT_NE(page.id, old_page);
    EXPECT_NE(page.elements[1].id, b.id);
    // The link has to follow b to its new id; a refresh that left it alone would break the chain.
    EXPECT_EQ(page.elements[0].artwork->nextBalloonId, page.elements[1].id);
    EXPECT_FALSE(page.elements[2].artwork->nextBalloonId);
    EXPECT_FALSE(page.elements[2].imageStoragePath);
}

TEST(QuickStyle, CreatesArtworkAndClearsGradient) {
    // The nullopt leaves the preset without a gradient end, which must clear the one that new
    // lettering starts with.
    QuickStylePreset p{"x", "#111111", "#222222", "#333333", std::nullopt, 4, StrokeStyle::Ink, true};
    ComicElement panel = new_element(ElementKind::Panel, 0, 0);
    apply_quick_style(panel, p);
    ASSERT_TRUE(panel.artwork);
    EXPECT_EQ(panel.artwork->shape, BalloonShape::Oval);
    EXPECT_EQ(panel.strokeStyle, StrokeStyle::Ink);
    ComicElement cap = new_element(ElementKind::Caption, 0, 0);
    // Removing the artwork forces it to be created again, with a shape that depends on the element
    // kind.
    cap.artwork.reset();
    apply_quick_style(cap, p);
    EXPECT_EQ(cap.artwork->shape, BalloonShape::Box);
    ComicElement let = new_element(ElementKind::Lettering, 0, 0);
    apply_quick_style(let, p);
    EXPECT_FALSE(let.artwork->gradientEndHex);
    EXPECT_EQ(let.artwork->shape, BalloonShape::Headline);
}

TEST(AttachPhoto, ResetsPlacementOnly) {
    ComicElement e = new_element(ElementKind::Image, 0, 0);
    // Scale is placement and goes back to 1, while exposure is a picture setting and survives. The
    // storage path must go too, as it named the previous picture.
    e.imageScale = 3;
    e.imageExposure = 1.5;
    e.imageStoragePath = "Assets/a.image";
    attach_element_photo(e, std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_EQ(e.imageScale, 1);
    EXPECT_EQ(e.imageExposure, 1.5);
    EXPECT_EQ(e.imageContentMode, ImageContentMode::Fit);
    EXPECT_FALSE(e.imageStoragePath);
    ASSERT_TRUE(e.imageBytes);
    EXPECT_EQ(e.imageBytes->size(), 3u);
    // Copies share the bytes.
    ComicElement copy = e;
    EXPECT_EQ(copy.imageBytes->identity(), e.imageBytes->identity());
}

TEST(Uuid, FormatParseAndUniqueAcrossThreads) {
    const Uuid id = Uuid::new_v4();
    const std::string s = id.to_string();
    ASSERT_EQ(s.size(), 36u);
    // Index 14 follows eight digits, a hyphen, four digits and another hyphen, and holds the
    // version digit.
    EXPECT_EQ(s[14], '4');
    EXPECT_EQ(Uuid::parse(s), id);
    EXPECT_FALSE(Uuid::parse("not-a-uuid"));
    // Each thread fills its own vector, so no lock is needed; the vectors are read after the
    // joins.
    std::vector<std::string> got[4];
    std::vector<std::thread> threads;
    for (auto& v : got)
        threads.emplace_back([&v] {
            for (int i = 0; i < 500; ++i) v.push_back(Uuid::new_v4().to_string());
        });
    for (auto& t : threads) t.join();
    std::set<std::string> all;
    for (auto& v : got) all.insert(v.begin(), v.end());
    // 4 threads times 500 ids; a duplicate would make the set smaller.
    EXPECT_EQ(all.size(), 2000u);
}

TEST(BalloonChain, CyclesVisitEachOnce) {
    ComicPage page = new_page(1);
    ComicElement a = new_element(ElementKind::Balloon, 0, 0);
    ComicElement b = new_element(ElementKind::Balloon, 0, 0);
    a.artwork->nextBalloonId = b.id;
    b.artwork->nextBalloonId = a.id;
    page.elements = {a, b};
    EXPECT_EQ(balloon_chain_from(page, 0), (std::vector<std::size_t>{0, 1}));
    // A balloon that links to itself is the shortest cycle. The edit is made on the page's copy,
    // because changing a would have no effect here.
    page.elements[0].artwork->nextBalloonId = page.elements[0].id;
    EXPECT_EQ(balloon_chain_from(page, 0), (std::vector<std::size_t>{0}));
}

}  // namespace
