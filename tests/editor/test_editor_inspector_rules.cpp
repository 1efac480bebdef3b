// The inspector's rules that need no frames: colour entry, chain labels,
// quarter turns, tail tips, paper presets, display formats and label pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "editor/look/labels.h"
#include "editor/panels/inspector/color_fields.h"
#include "editor/panels/inspector/fields.h"
#include "editor/panels/inspector/inspector_labels.h"
#include "editor/panels/inspector/inspector_section.h"
#include "editor/panels/page_settings.h"

namespace vantrelo {
namespace {

TEST(HexEntry, NormalisesOrRefuses) {
    struct Case {
        const char* entry;
        std::optional<const char*> stored;
    };
    const Case cases[] = {
        {"#ff9f1c", "#FF9F1C"},      {"  ##Ff9F1c \t", "#FF9F1C"},
        {"ff9f1c", "#FF9F1C"},       {"#11223344", "#11223344"},
        {"aabbccdd", "#AABBCCDD"},   {"#ff9f1", std::nullopt},  // five digits
        {"#ff9f1c0", std::nullopt},                             // seven
        {"#ff9g1c", std::nullopt},                              // not hexadecimal
        {"#ff 9f1c", std::nullopt},                             // inner blank
        {"", std::nullopt},          {"#", std::nullopt},
        {"+f9f1c0", std::nullopt},    // a sign is no digit
        {"ＦＦ9Ｆ1C", std::nullopt},  // full-width letters are not ASCII digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto stored = normalise_hex_entry(c.entry);
        if (c.stored) {
            ASSERT_TRUE(stored);
            EXPECT_EQ(*stored, *c.stored);
        } else {
            EXPECT_FALSE(stored);
        }
    }
}

TEST(HexEntry, PickerStoresAlphaOnlyBelowOpaque) {
    EXPECT_EQ(picker_hex(RgbaColor{255, 0, 10, 255}), "#FF000A");
    EXPECT_EQ(picker_hex(RgbaColor{255, 0, 10, 254}), "#FF000AFE");
    EXPECT_EQ(picker_hex(RgbaColor{0, 0, 0, 0}), "#00000000");
}

TEST(ChainLabels, FirstEighteenScalarsOrBalloon) {
    EXPECT_EQ(chain_label("Hello"), "Hello");
    // 20 Chinese characters (three bytes each): the label keeps 18 whole ones.
    const std::string chinese = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸";
    EXPECT_EQ(chain_label(chinese), chinese.substr(0, 18 * 3));
    // Leading blanks are part of the label as stored.
    EXPECT_EQ(chain_label("  abcdefghijklmnopqrst"), "  abcdefghijklmnop");
    EXPECT_EQ(chain_label(" \t\n "), "Balloon");
    EXPECT_EQ(chain_label("\u3000"), "Balloon");  // an ideographic space is blank too
    EXPECT_EQ(chain_label(""), "Balloon");
    EXPECT_EQ(chain_label("exactly eighteen!!"), "exactly eighteen!!");
    // A malformed byte is one character of its own, and not a blank.
    EXPECT_EQ(chain_label(" \xff"), " \xff");
    EXPECT_EQ(chain_label(std::string(20, '\xff')), std::string(18, '\xff'));
}

TEST(ChainLabels, EveryOtherBalloonInPageOrder) {
    std::vector<ComicElement> elements;
    for (ElementKind kind : {ElementKind::Balloon, ElementKind::Caption, ElementKind::Balloon,
                             ElementKind::Lettering, ElementKind::Balloon}) {
        elements.push_back(new_element(kind, 100, 100));
    }
    elements[2].text = "   ";
    elements[4].text = "   ";
    const auto entries = chainable_balloons(elements, elements[0].id);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, elements[2].id);
    EXPECT_EQ(entries[1].id, elements[4].id);
    EXPECT_EQ(entries[0].label, "Balloon");
    EXPECT_EQ(entries[1].label, "Balloon");
    // A caption selected lists every balloon.
    EXPECT_EQ(chainable_balloons(elements, elements[1].id).size(), 3u);
}

TEST(QuarterTurns, NextTurnKeepsTheSignOfTurnsPlusOne) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const std::pair<std::optional<std::int32_t>, std::int32_t> cases[] = {
        {std::nullopt, 1}, {0, 1},   {1, 2},  {3, 0},   {-1, 0},
        {-2, -1},          {-3, -2}, {-5, 0}, {max, 0},  // 2^31 is a multiple of 4: no overflow to a negative
                                                         // count
        {min, -3},                                       // -2^31 + 1
        {max - 1, 3},
    };
    for (const auto& [turns, next] : cases) {
        SCOPED_TRACE(turns ? std::to_string(*turns) : "not set");
        EXPECT_EQ(next_quarter_turn(turns), next);
    }
}

TEST(Tails, EachNewTipLiesLower) {
    EXPECT_EQ(new_tail_tip(0), (CanvasPoint{0.65, 1.35}));
    EXPECT_DOUBLE_EQ(new_tail_tip(1).y, 1.47);
    EXPECT_DOUBLE_EQ(new_tail_tip(2).y, 1.59);
}

TEST(PaperPresets, MatchStrictlyWithinOnePointInTheirOwnOrientation) {
    struct Case {
        double width, height;
        const char* selected;  // null: none
    };
    const Case cases[] = {
        {612, 792, "US Letter"},   {612.5, 791.5, "US Letter"}, {613, 792, nullptr},
        {792, 612, nullptr},       {595.9, 842, "A4"},          {720, 720, "Square 1:1"},
        {1100, 371, "Wide Strip"}, {612, 1100, "Webtoon"},      {371, 1100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ComicPage page = new_page(1);
        page.width = c.width;
        page.height = c.height;
        std::vector<std::string_view> matched;
        for (const PaperSizePreset& preset : kPaperSizePresets)
            if (page_matches_preset(page, preset)) matched.push_back(preset.name);
        if (c.selected) {
            ASSERT_EQ(matched.size(), 1u);
            EXPECT_EQ(matched[0], c.selected);
        } else {
            EXPECT_TRUE(matched.empty());
        }
    }
}

// The toolkit rounds a dragged value to its display format: the format must
// resolve the range finely or a short range snaps to its ends.
TEST(DisplayFormat, FineEnoughForTheRange) {
    EXPECT_EQ(fields::display_format(0.08, 0.55), "%.3f");
    EXPECT_EQ(fields::display_format(0.5, 3), "%.2f");
    EXPECT_EQ(fields::display_format(-180, 180, "°"), "%.1f°");
    EXPECT_EQ(fields::display_format(0, 0), "%.1f");
    EXPECT_EQ(fields::display_format(0, 100, "%"), "%.1f%%");
}

TEST(InspectorLabels, EveryPairIsInTheLabelTable) {
    const auto table = label_table();
    for (const LabelPair& label : inspector_labels::kAll) {
        if (label.english == label.chinese) continue;  // same text in both languages: nothing to bake
        SCOPED_TRACE(label.english);
        const bool listed = std::ranges::any_of(table, [&](const LabelPair& entry) {
            return entry.english == label.english && entry.chinese == label.chinese;
        });
        EXPECT_TRUE(listed);
    }
}

TEST(InspectorLabels, OneEnglishWordCanHaveTwoChineseTexts) {
    EXPECT_EQ(inspector_labels::kElementEnd.english, inspector_labels::kPageEnd.english);
    EXPECT_NE(inspector_labels::kElementEnd.chinese, inspector_labels::kPageEnd.chinese);
    EXPECT_EQ(fields::label_id(true, inspector_labels::kPageEnd), "渐变色:###End:");
    EXPECT_EQ(fields::label_id(false, inspector_labels::kPageEnd), "End:###End:");
}

}  // namespace
}  // namespace vantrelo
