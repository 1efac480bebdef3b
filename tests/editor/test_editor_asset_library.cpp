// The asset library: inserting an asset on the page, the thumbnails rendered
// the first time their tab shows, and a card chosen through headless frames.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <set>

#include "editor/document/asset_commands.h"
#include "editor/document/commands.h"
#include "editor/harness.h"
#include "editor/windows/asset_library.h"
#include "editor/windows/asset_thumbnails.h"

namespace vantrelo {
namespace {

using testing::HeadlessEditor;

const BuiltinAsset& asset(std::string_view id) {
    const BuiltinAsset* found = find_builtin_asset(id);
    EXPECT_TRUE(found) << id;
    return *found;
}

TEST(InsertBuiltinAsset, PlacesEachKindOnTheSamplePage) {
    struct Case {
        const char* id;
        ElementKind kind;
        CanvasRect frame;
    };
    // The sample page is 792 x 612: its centre is (396, 306).
    const Case cases[] = {
        {"speech/modern/speech_1.svg", ElementKind::Balloon, {{301, 254}, {220, 130}}},
        {"speech/modern/speech_46.svg", ElementKind::Balloon, {{301, 254}, {220, 130}}},
        // Resized from the corner the sticker's default 200 x 160 puts it at.
        {"vector/speed_divider", ElementKind::Sticker, {{296, 226}, {420, 22}}},
        {"vector/badge_2", ElementKind::Sticker, {{296, 226}, {76, 76}}},
        {"vector/starburst_bam", ElementKind::Sticker, {{296, 226}, {200, 160}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HeadlessEditor editor;
        EditorApp& app = editor.app();
        const ComicProject before = app.document.project;
        const std::uint64_t revision = app.document.revision;
        const BuiltinAsset& inserted = asset(c.id);
        insert_builtin_asset(app, inserted);

        const ComicPage& page = app.document.project.pages[0];
        ASSERT_EQ(page.elements.size(), before.pages[0].elements.size() + 1);
        const ComicElement& element = page.elements.back();
        EXPECT_EQ(element.kind, c.kind);
        EXPECT_EQ(element.frame, c.frame);
        EXPECT_EQ(element.assetIdentifier, std::string(c.id));
        ASSERT_TRUE(element.imageBytes);
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(element.imageBytes->data()),
                                   element.imageBytes->size()),
                  inserted.svg);
        if (inserted.speech) {
            EXPECT_EQ(element.text, "HELLO!");
            ASSERT_TRUE(element.balloonTails);
            EXPECT_TRUE(element.balloonTails->empty());
            EXPECT_TRUE(effective_balloon_tails(element).empty());
        }
        EXPECT_EQ(app.selection.selected_element(), element.id);
        EXPECT_TRUE(app.document.dirty);
        EXPECT_EQ(app.document.revision, revision + 1);
        EXPECT_EQ(app.document.page_versions[page.id], revision + 1);
        ASSERT_EQ(app.document.undo_stack.size(), 1u);
        EXPECT_EQ(app.document.undo_stack.back(), before);
        ASSERT_TRUE(app.document.status);
        EXPECT_EQ(app.document.status->text, "Inserted: " + std::string(inserted.display_name));
    }
}

TEST(InsertBuiltinAsset, StatusInChineseAndNoPageToInsertOn) {
    HeadlessEditor editor;
    EditorApp& app = editor.app();
    app.chinese_ui = true;
    insert_builtin_asset(app, asset("vector/badge_1"));
    EXPECT_EQ(app.document.status->text, "已插入: Badge #1");

    app.selection.current_page = 7;
    const ComicProject before = app.document.project;
    const std::size_t undo = app.document.undo_stack.size();
    insert_builtin_asset(app, asset("vector/badge_1"));
    EXPECT_EQ(app.document.project, before);
    EXPECT_EQ(app.document.undo_stack.size(), undo + 1) << "the undo step comes first";
}

TEST(AssetLibraryGrid, AtLeastThreeColumns) {
    EXPECT_EQ(asset_grid_columns(300), 3);
    EXPECT_EQ(asset_grid_columns(0), 3);
    EXPECT_EQ(asset_grid_columns(700), 5);
}

TEST(AssetLibraryGrid, ThumbnailsShownWithinTheirBox) {
    struct Case {
        std::uint32_t w, h;
        float shown_w, shown_h;
    };
    const Case cases[] = {
        {140, 110, 89.09091f, 70},  // height decides
        {140, 6, 96, 10},           // the divider: full width, the least height
        {140, 0, 96, 10},           // no height counts as one pixel
        {4, 110, 12, 70},           // the least width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        const ImVec2 shown = asset_thumbnail_shown_size(c.w, c.h);
        EXPECT_NEAR(shown.x, c.shown_w, 1e-3);
        EXPECT_NEAR(shown.y, c.shown_h, 1e-3);
    }
}

class AssetLibrary : public ::testing::Test {
  protected:
    // The canvas and the page list upload their pictures first; the library's count from there.
    void SetUp() override {
        ASSERT_TRUE(editor.settle_pictures());
        before_ = editor.host().textures().uploaded;
    }
    HeadlessEditor editor;
    int before_ = 0;
    EditorApp& app() { return editor.app(); }
    int uploads() { return editor.host().textures().uploaded - before_; }
    void open(AssetCategory category) {
        app().library.asset_category = category;
        app().library.show_asset_library = true;
        editor.frame();
    }
};

TEST_F(AssetLibrary, FirstAllTabRendersEveryThumbnailOnce) {
    open(kAllAssetCategories);
    EXPECT_EQ(uploads(), 55);
    EXPECT_EQ(app().caches.asset_textures.size(), 55u);
    app().library.asset_category = kSpeechAssets;
    editor.frames(2);
    app().library.show_asset_library = false;
    editor.frame();
    app().library.show_asset_library = true;
    editor.frame();
    EXPECT_EQ(uploads(), 55);

    // Shared drawings, separate assets: each has its own texture.
    std::set<void*> ids;
    for (const auto& [id, texture] : app().caches.asset_textures) ids.insert(texture->id());
    EXPECT_EQ(ids.size(), 55u);
    EXPECT_NE(app().caches.asset_textures.at("speech/modern/speech_45.svg")->id(),
              app().caches.asset_textures.at("speech/modern/speech_46.svg")->id());
}

TEST_F(AssetLibrary, EachTabRendersOnlyItsOwn) {
    open(kExplosionAssets);
    EXPECT_EQ(uploads(), 3);
    app().library.asset_category = kBadgeAssets;
    editor.frame();
    EXPECT_EQ(uploads(), 7);
    const auto& divider = app().caches.asset_textures.at("vector/speed_divider");
    EXPECT_EQ(divider->width(), kAssetThumbnailWidth);
    EXPECT_LE(divider->height(), 10u);
}

TEST_F(AssetLibrary, FailedThumbnailIsTriedAgain) {
    editor.host().fail_texture_upload = true;
    open(kExplosionAssets);
    EXPECT_TRUE(app().caches.asset_textures.empty());
    editor.host().fail_texture_upload = false;
    editor.frame();
    EXPECT_EQ(app().caches.asset_textures.size(), 3u);
}

TEST_F(AssetLibrary, ClickOnAThumbnailInsertsTheAssetAndCloses) {
    open(kBadgeAssets);
    editor.frames(2);
    ImGuiWindow* library = ImGui::FindWindowByName("###asset_library");
    ASSERT_TRUE(library && !library->DC.ChildWindows.empty());
    const ImVec2 grid = library->DC.ChildWindows.front()->ContentRegionRect.Min;
    // The divider's card comes first; its thumbnail is a thin bar at the top.
    const float image_height = 10 + 2 * ImGui::GetStyle().FramePadding.y;
    editor.click(ImVec2(grid.x + 8 + 58, grid.y + 8 + image_height / 2));
    EXPECT_FALSE(app().library.show_asset_library);
    const ComicElement& inserted = app().document.project.pages[0].elements.back();
    EXPECT_EQ(inserted.assetIdentifier, std::string("vector/speed_divider"));
    EXPECT_EQ(inserted.frame.size, (CanvasSize{420, 22}));
}

TEST_F(AssetLibrary, ContentShowsTabsInOrderAndTheNames) {
    app().library.asset_category = kExplosionAssets;
    const std::string text = editor.content_text([this] { (void)asset_library_ui(app()); });
    const std::size_t all = text.find("All (55)");
    const std::size_t explosions = text.find("Explosions & Smoke");
    const std::size_t badges = text.find("Badges & Dividers");
    const std::size_t speech = text.find("Speech SVG (48)");
    ASSERT_NE(speech, std::string::npos) << text;
    EXPECT_LT(all, explosions);
    EXPECT_LT(explosions, badges);
    EXPECT_LT(badges, speech);
    for (const char* name : {"BAM! Starburst", "Action Burst", "Smoke Wisps"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("Badge #1"), std::string::npos);
}

}  // namespace
}  // namespace vantrelo
