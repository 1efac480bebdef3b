// The template chooser: which layouts each tab and search lists, the grid's
// columns, and the card buttons driven through headless frames.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <numeric>

#include "editor/document/commands.h"
#include "editor/harness.h"
#include "editor/windows/template_chooser.h"
#include "editor/windows/template_filter.h"

namespace vantrelo {
namespace {

using testing::HeadlessEditor;

// Compares the filter's lists with expected ids and names, checks the grid and preview arithmetic
// as plain functions, and then clicks cards in a headless editor. The click tests work out a
// button's position from the card sizes, so a change to the cards' size, gap or padding must be
// repeated in card_button. A search has to be set before open(), whose frames lay out the cards
// that card_button then finds.
std::vector<LayoutTemplate> ids_from(unsigned first, unsigned count) {
    std::vector<LayoutTemplate> ids(count);
    // Counts upward from `first`: ids_from(26, 13) gives 26 to 38, the range the tab test expects
    // for group 2.
    std::iota(ids.begin(), ids.end(), LayoutTemplate(first));
    return ids;
}

std::vector<std::string> names_of(const std::vector<LayoutTemplate>& ids) {
    std::vector<std::string> names;
    for (LayoutTemplate id : ids) names.emplace_back(template_name(id));
    return names;
}

TEST(TemplateFilter, TabsListTheirGroupInIdOrder) {
    EXPECT_EQ(filtered_template_ids(kAllTemplateCategories, ""), ids_from(0, 65));
    for (TemplateCategory group = 0; group < kTemplateCategoryCount; ++group) {
        SCOPED_TRACE(int(group));
        EXPECT_EQ(filtered_template_ids(group, ""), ids_from(group * 13u, 13));
        // A search of spaces alone trims to nothing and so counts as no search.
        EXPECT_EQ(filtered_template_ids(group, "   "), ids_from(group * 13u, 13));
    }
    // Five groups of 13 use up the 65 ids, so group 5 is one past the last. It gives an empty
    // list, not the full one.
    EXPECT_TRUE(filtered_template_ids(5, "").empty());
}

TEST(TemplateFilter, Searches) {
    struct Case {
        TemplateCategory category;
        const char* search;
        std::vector<std::string> names;  // empty: see `count`
        std::size_t count;
    };
    const Case cases[] = {
        // Trimmed and lower-cased; the two other splashes belong to Story.
        {3, "  SPLASH  ", {"Action Splash"}, 1},
        {kAllTemplateCategories, "\tsplash\n", {"Opening Splash", "Closing Splash", "Action Splash"}, 3},
        // The group's name matches although no template's name holds it.
        {kAllTemplateCategories, "editorial", {}, 13},
        {kAllTemplateCategories, "EDITORIAL", {}, 13},
        // The Story group, plus four names elsewhere that hold the word.
        {kAllTemplateCategories, "story", {}, 17},
        {0, "story", {"Three-Panel Story"}, 1},
        {kAllTemplateCategories, "album cover", {"Album Cover"}, 1},
        // Names and group names are English: Chinese finds nothing.
        {kAllTemplateCategories, "故事", {}, 0},
        {kAllTemplateCategories, "no such layout", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        const std::vector<LayoutTemplate> ids = filtered_template_ids(c.category, c.search);
        EXPECT_EQ(ids.size(), c.count);
        // An empty `names` means that only the count is checked, which keeps the rows with 13 or
        // 17 results short.
        if (!c.names.empty()) {
            EXPECT_EQ(names_of(ids), c.names);
        }
        // Matches by group name and by template name must come out as one list in id order, not
        // one kind after the other.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    }
    const std::vector<LayoutTemplate> story = filtered_template_ids(kAllTemplateCategories, "story");
    // These match by their own names, since they stand outside the Story group. With that group's
    // 13 they make up the 17 of the table.
    for (const char* outside : {"Three-Panel Story", "Panorama Story", "Square Story", "Storyboard"}) {
        const std::vector<std::string> names = names_of(story);
        EXPECT_NE(std::find(names.begin(), names.end(), outside), names.end()) << outside;
    }
}

TEST(TemplateFilter, QueryKeepsAllButAsciiCaseAndOuterSpace) {
    EXPECT_EQ(template_search_query("  Hero + SIDEBAR \t"), "hero + sidebar");
    // Only ASCII letters are lowered. The bytes of the umlauts stay as they are, so the capital Ä
    // and Ü survive while "RGER" becomes "rger".
    EXPECT_EQ(template_search_query("ÄRGER Ü"), "Ärger Ü");
    EXPECT_EQ(template_search_query(""), "");
}

TEST(TemplateChooserGrid, ColumnsFollowTheWidth) {
    // With cards 146 wide and gaps of 12, a width of 300 has room for (300 + 12) / 158 = 1.97
    // cards, yet 2 columns are expected.
    EXPECT_EQ(template_grid_columns(300), 2);
    EXPECT_EQ(template_grid_columns(840), 5);
    EXPECT_EQ(template_grid_columns(0), 2);
    // Here (1000 + 12) / 158 = 6.4 cards would fit, but the count stops at 5.
    EXPECT_EQ(template_grid_columns(1000), 5);
}

TEST(TemplateChooserPreview, PanelsFillTheLiveAreaAtLeastTwoPointsWide) {
    const auto album = filtered_template_ids(kAllTemplateCategories, "Album Cover");
    // Must hold before album[0] is read; it also shows that the mixed-case name finds exactly one
    // layout.
    ASSERT_EQ(album.size(), 1u);
    const std::vector<PreviewPanel> cover = template_preview_panels(album[0]);
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_FLOAT_EQ(cover[0].x, 32);
    EXPECT_FLOAT_EQ(cover[0].y, 24);
    EXPECT_FLOAT_EQ(cover[0].width, 82);
    EXPECT_FLOAT_EQ(cover[0].height, 94);
    EXPECT_EQ(cover[0].fill, parse_hex_color("#CBE5F4"));

    EXPECT_TRUE(template_preview_panels(0).empty()) << "the blank page shows an empty preview";
    for (unsigned id = 0; id < kLayoutTemplateCount; ++id) {
        const std::vector<PreviewPanel> panels = template_preview_panels(LayoutTemplate(id));
        const std::vector<UnitRect> rects = template_panel_rects(LayoutTemplate(id));
        ASSERT_EQ(panels.size(), rects.size());
        for (std::size_t i = 0; i < panels.size(); ++i) {
            EXPECT_GE(panels[i].width, 2.0f);
            EXPECT_GE(panels[i].height, 2.0f);
            // The fill depends on the layout's group and repeats after four panels, so panel 5 has
            // the colour of panel 1. Alpha is set to 255 because previews are expected to be
            // opaque.
            RgbaColor expected = parse_hex_color(template_panel_fill_hex(template_category(id), i % 4));
            expected.a = 255;
            EXPECT_EQ(panels[i].fill, expected);
        }
    }
}

class TemplateChooser : public ::testing::Test {
  protected:
    HeadlessEditor editor;
    EditorApp& app() { return editor.app(); }

    // Raises the flag that shows the window and runs three frames, so that the window and its
    // scroll area exist and have settled before a test looks for them.
    void open() {
        app().chooser.show_template_chooser = true;
        editor.frames(3);
    }
    // The card grid is the chooser's scroll area.
    ImGuiWindow* grid() {
        // ImGui takes a window's id from "###" onward, so this finds the chooser whatever title
        // stands before it. The result is null until the window has been shown.
        ImGuiWindow* chooser = ImGui::FindWindowByName("###template_chooser");
        if (!chooser || chooser->DC.ChildWindows.empty()) return nullptr;
        return chooser->DC.ChildWindows.front();
    }
    // The centre of card `index`'s first ("Apply") or second ("+ Page") button.
    ImVec2 card_button(std::size_t index, bool second) {
        ImGuiWindow* area = grid();
        EXPECT_TRUE(area);
        // Uses the same column function as the tests above, on the width the grid really has, so
        // the index maps to the right row and column.
        const int columns = template_grid_columns(area->ContentRegionRect.GetWidth());
        // With five columns, card 7 is in column 2 of row 1: 2 * 158 = 316 to the right and 210
        // down from the content's corner.
        const ImVec2 card(area->ContentRegionRect.Min.x + float(index % columns) * (146 + 12),
                          area->ContentRegionRect.Min.y + float(index / columns) * (198 + 12));
        // The two buttons share the card's inner width, 146 less 8 on either side. With an inner
        // spacing of 4 each is (130 - 4) / 2 = 63 wide.
        const float button = (130 - ImGui::GetStyle().ItemInnerSpacing.x) * 0.5f;
        const float x =
            card.x + 8 + button * 0.5f + (second ? button + ImGui::GetStyle().ItemInnerSpacing.x : 0);
        return ImVec2(x, card.y + 166 + 13);
    }
};

TEST_F(TemplateChooser, PlusPageAddsTheLayoutAndCloses) {
    open();
    editor.click(card_button(1, true));
    EXPECT_FALSE(app().chooser.show_template_chooser);
    ASSERT_EQ(app().document.project.pages.size(), 2u);
    EXPECT_EQ(app().selection.current_page, 1u);
    // Without a search the list starts at id 0, so card 1 is layout 1, built here as page 2 for
    // comparison.
    EXPECT_EQ(app().document.project.pages[1].elements.size(), build_template_page(1, 2).elements.size());
}

TEST_F(TemplateChooser, ApplyReplacesTheCurrentPageAndUndoBringsItBack) {
    // A full copy, taken before anything changes, which the undo at the end must restore exactly,
    // the page's id included.
    const ComicProject before = app().document.project;
    app().chooser.template_search = "Album Cover";
    open();
    editor.click(card_button(0, false));
    EXPECT_FALSE(app().chooser.show_template_chooser);
    ASSERT_EQ(app().document.project.pages.size(), 1u);
    const ComicPage& page = app().document.project.pages[0];
    EXPECT_EQ(page.width, 720);
    EXPECT_EQ(page.height, 720);
    // The page is exchanged for a new one with an id of its own, not altered in place.
    EXPECT_NE(page.id, before.pages[0].id);
    ASSERT_TRUE(app().document.status);
    EXPECT_EQ(app().document.status->text, "Applied layout: Album Cover");
    undo(app());
    EXPECT_EQ(app().document.project, before);
}

// The buttons keep their ids in both languages: a press in English released in
// Chinese is still a click.
TEST_F(TemplateChooser, ButtonIdsSurviveALanguageSwitch) {
    open();
    editor.move_mouse(card_button(1, true));
    editor.frame();
    editor.press_mouse();
    editor.frame();
    // The language changes while the button is held, which is why the click is spelled out frame
    // by frame. The pointer does not move afterwards, so the button must also still lie under it.
    app().chinese_ui = true;
    editor.frame();
    editor.release_mouse();
    editor.frame();
    EXPECT_FALSE(app().chooser.show_template_chooser);
    EXPECT_EQ(app().document.project.pages.size(), 2u);
}

TEST_F(TemplateChooser, ContentShowsTabsAndTheListedCards) {
    app().chooser.template_category = 3;
    app().chooser.template_search = " splash ";
    // Runs the chooser's content function directly, so the window need not be opened first. Its
    // result does not matter here.
    const std::string text = editor.content_text([this] { (void)template_chooser_ui(app()); });
    for (const char* s : {"Essentials", "Story", "Photos", "Action", "Editorial", "All (65)", "Action Splash",
                          "Apply", "+ Page"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    EXPECT_LT(text.find("Editorial"), text.find("All (65)"));
    // "Opening Splash" matches the search as well, but tab 3 keeps it out. The label "All (65)"
    // still counts every layout, not the ones listed.
    EXPECT_EQ(text.find("Opening Splash"), std::string::npos);
}

}  // namespace
}  // namespace vantrelo
