// Start-up: the command-line scan, the editor's start values and the
// interface fonts.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/command_line.h"
#include "editor/editor_app.h"
#include "editor/fake_host.h"
#include "editor/look/interface_fonts.h"
#include "editor/look/theme.h"
#include "vantrelo/model.h"
#include "vantrelo/templates.h"

namespace vantrelo {
namespace {

// Runs the command-line scan over a table of argument lists, builds whole editors to read back
// their start state, and then fills font atlases directly. The two fixtures create a toolkit
// context before each test and destroy it afterwards, because style and font lookups go through
// the current context. Two of the editor tests pass a screenshot folder, which also gives the
// start project a second page. The command-line and glyph range tests need no context, as they
// work on plain values.
struct ScanCase {
    const char* name;
    std::vector<std::string> args;
    // The expected folder; nullopt means the scan must report no option at all, which differs from
    // finding an empty folder name.
    std::optional<std::string> folder;
};

TEST(CommandLine, ScreenshotFolder) {
    const ScanCase cases[] = {
        {"no arguments but the program", {"vantrelo"}, std::nullopt},
        {"option and folder", {"vantrelo", "--smoke-screenshots", "out"}, "out"},
        {"option last: no folder", {"vantrelo", "--smoke-screenshots"}, std::nullopt},
        {"first occurrence wins", {"vantrelo", "--smoke-screenshots", "a", "--smoke-screenshots", "b"}, "a"},
        {"other letter case is ignored", {"vantrelo", "--Smoke-Screenshots", "out"}, std::nullopt},
        {"a prefix is not the option", {"vantrelo", "--smoke-screenshot", "out"}, std::nullopt},
        {"a longer word is not the option", {"vantrelo", "--smoke-screenshots=out"}, std::nullopt},
        {"other arguments before are ignored",
         {"vantrelo", "x", "-v", "--smoke-screenshots", "shots"},
         "shots"},
        {"the folder may look like an option",
         {"vantrelo", "--smoke-screenshots", "--smoke-screenshots"},
         "--smoke-screenshots"},
        {"the program path is scanned too", {"--smoke-screenshots", "dir"}, "dir"},
        {"bytes that are not UTF-8 pass through", {"vantrelo", "--smoke-screenshots", "caf\xe9"}, "caf\xe9"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = smoke_screenshot_dir(c.args);
        // Both sides must agree on having a value before either is read. Once they do, testing
        // `folder` alone also guards `*c.folder` below. A mismatch leaves the whole test, so later
        // cases are not run.
        ASSERT_EQ(folder.has_value(), c.folder.has_value());
        if (folder) {
            // Compares the path's stored characters without any conversion, so the case with the
            // lone 0xE9 byte shows that the bytes arrive unchanged. It relies on a platform whose
            // path characters are plain char.
            EXPECT_EQ(folder->native(), *c.folder);
        }
    }
}

// Each test gets a toolkit context of its own; the editor installs its fonts
// and visuals there.
class EditorStart : public ::testing::Test {
  protected:
    // CreateContext makes the new context current only when no other one is, so each test depends
    // on the previous one having destroyed its own.
    void SetUp() override { context_ = ImGui::CreateContext(); }
    void TearDown() override {
        // The editor has to go while its context still exists. Left to the member's destructor it
        // would be destroyed after TearDown, when context_ has already been freed.
        app_.reset();
        ImGui::DestroyContext(context_);
    }
    // Builds the editor and keeps it in app_; the reference returned is valid until TearDown or
    // another make(). Without an argument it is an ordinary start, with a folder it is a
    // screenshot run.
    EditorApp& make(std::optional<std::filesystem::path> smoke_dir = std::nullopt) {
        app_ = editor_app_new(context_, fake_host_, std::move(smoke_dir));
        return *app_;
    }
    ImGuiContext* context_ = nullptr;
    testing::FakeHost fake_host_;
    // Null until make() runs, so a test must call make() before it reads app_. Being declared
    // after fake_host_, it would also be destroyed before it.
    std::unique_ptr<EditorApp> app_;
};

TEST_F(EditorStart, EveryFieldStartsAtItsValue) {
    const EditorApp& app = make();

    // Stops the test if the count is wrong. A plain start has one page, while a screenshot run has
    // two.
    ASSERT_EQ(app.document.project.pages.size(), 1u);
    EXPECT_EQ(app.document.project.title, "Rooftop Express");
    EXPECT_FALSE(app.document.project_path);
    EXPECT_FALSE(app.document.dirty);
    EXPECT_EQ(app.document.revision, 1u);
    EXPECT_TRUE(app.document.page_versions.empty());
    EXPECT_TRUE(app.document.undo_stack.empty());
    EXPECT_TRUE(app.document.redo_stack.empty());
    EXPECT_FALSE(app.document.gesture_snapshot_taken);
    EXPECT_FALSE(app.document.clipboard_element);
    EXPECT_FALSE(app.prompt.allow_close);
    EXPECT_FALSE(app.prompt.show_unsaved_prompt);
    EXPECT_TRUE(app.shell.window_title.empty());
    EXPECT_FALSE(app.document.status);

    EXPECT_EQ(app.selection.current_page, 0u);
    EXPECT_FALSE(app.selection.selected_element());
    // An exact comparison, which works because the zoom is still the float nearest to 0.85. A zoom
    // that had been recomputed, for instance by a fit, would not match.
    EXPECT_EQ(app.canvas.zoom, 0.85f);
    EXPECT_EQ(app.canvas.pan.x, 0.0f);
    EXPECT_EQ(app.canvas.pan.y, 0.0f);
    // The test runs no frame, so the fit request is still pending and the zoom and pan above are
    // the untouched start values.
    EXPECT_TRUE(app.selection.fit_requested);
    EXPECT_TRUE(app.canvas.show_guides);
    EXPECT_TRUE(app.panels.show_shelf);
    EXPECT_FALSE(app.selection.corner_edit);
    EXPECT_FALSE(app.selection.inline_edit);
    EXPECT_FALSE(app.selection.focus_inline_editor);
    EXPECT_EQ(app.canvas.drag.kind, CanvasDrag::Kind::Idle);
    EXPECT_TRUE(app.canvas.snap_guides_x.empty());
    EXPECT_TRUE(app.canvas.snap_guides_y.empty());

    EXPECT_TRUE(app.caches.photo_textures.empty());
    EXPECT_TRUE(app.caches.artwork_textures.empty());
    EXPECT_TRUE(app.caches.background_textures.empty());
    EXPECT_TRUE(app.caches.asset_textures.empty());
    EXPECT_TRUE(app.caches.thumbnail_textures.empty());

    EXPECT_FALSE(app.appearance.dark_theme);
    EXPECT_EQ(app.appearance.palette, light_palette());
    EXPECT_FALSE(app.chinese_ui);

    EXPECT_FALSE(app.chooser.show_template_chooser);
    EXPECT_FALSE(app.library.show_asset_library);
    EXPECT_FALSE(app.export_window.show_export_window);
    EXPECT_EQ(app.chooser.template_category, 255);
    EXPECT_EQ(app.library.asset_category, 255);
    EXPECT_TRUE(app.chooser.template_search.empty());
    EXPECT_TRUE(app.export_window.export_as_pdf);
    EXPECT_EQ(app.export_window.export_dpi, 300u);
    EXPECT_FALSE(app.export_job.export_running);
    EXPECT_FALSE(app.export_job.export_receiver);
    EXPECT_FALSE(app.export_window.export_outcome);

    // The step and the delay have their start values in an ordinary start too, so a delay of 4 is
    // no sign of a screenshot run; a filled smoke_dir is.
    EXPECT_FALSE(app.smoke.smoke_dir);
    EXPECT_EQ(app.smoke.smoke_step, 0u);
    EXPECT_EQ(app.smoke.smoke_delay_frames, 4u);
    EXPECT_FALSE(app.smoke.smoke_shot_requested);
}

TEST_F(EditorStart, InstallsLightVisualsAndTheBodyFont) {
    make();
    // Computed by the function under the editor's look itself, so this test shows that the style
    // was installed in the context, not that its colours are the right ones.
    const ImGuiStyle expected = theme_visuals(false, light_palette());
    const ImGuiStyle& style = ImGui::GetStyle();
    for (int i = 0; i < ImGuiCol_COUNT; ++i) {
        SCOPED_TRACE(ImGui::GetStyleColorName(i));
        // Red and alpha stand for the whole colour here; a difference in green or blue alone would
        // go unnoticed by this loop.
        EXPECT_EQ(style.Colors[i].x, expected.Colors[i].x);
        EXPECT_EQ(style.Colors[i].w, expected.Colors[i].w);
    }
    // ImGui falls back to the atlas's first font when FontDefault is null. Comparing the pointer
    // demands that the body font was set explicitly.
    EXPECT_EQ(ImGui::GetIO().FontDefault, app_->fonts.body);
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
}

TEST_F(EditorStart, ScreenshotRunAddsTheSplashPageAndMakesTheFolder) {
    const auto base = std::filesystem::path(VANTRELO_TEST_OUTPUT_DIR) / "editor_startup";
    // Removes what an earlier run left. Otherwise the directory check at the end could pass
    // without the editor having made anything.
    std::filesystem::remove_all(base);
    // Neither "nested" nor its parent exists at this point, so the editor has to create the whole
    // chain and not just the last folder.
    const auto folder = base / "nested" / "shots";

    const EditorApp& app = make(folder);

    ASSERT_EQ(app.document.project.pages.size(), 2u);
    EXPECT_EQ(app.document.project.pages[0].name, "Rooftop Express");
    EXPECT_EQ(app.document.project.pages[1].name, "Page 2");
    // The "Action Splash" layout, not just any page: its title and its extra lettering.
    const ComicPage& splash = app.document.project.pages[1];
    // Collects the lettering texts in element order, and the comparison below checks that order as
    // well as the words.
    std::vector<std::string> lettering;
    for (const ComicElement& e : splash.elements)
        if (e.kind == ElementKind::Lettering) lettering.push_back(e.text);
    EXPECT_EQ(lettering, (std::vector<std::string>{"ACTION SPLASH", "KAPOW!"}));
    // Layout 41 is the third of group 3, as groups hold 13 ids each: 3 * 13 + 2 = 41. The 2 is the
    // number of the page it becomes.
    EXPECT_EQ(splash.elements.size(), build_template_page(41, 2).elements.size());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Guards the dereference on the next line, which would be undefined on an empty optional.
    ASSERT_TRUE(app.smoke.smoke_dir);
    EXPECT_EQ(*app.smoke.smoke_dir, folder);
}

TEST_F(EditorStart, AFolderThatCannotBeMadeIsIgnored) {
    const auto base = std::filesystem::path(VANTRELO_TEST_OUTPUT_DIR) / "editor_startup_blocked";
    std::filesystem::create_directories(base);
    // A plain file where a parent folder should be.
    const auto blocker = base / "file";
    {
        // Mode "w" creates the file or empties an old one, so the test can be run again in the
        // same output folder. The file stays empty, since only its being no folder matters.
        std::FILE* f = std::fopen(blocker.c_str(), "w");
        // Must stop the test on null, because fclose does not accept a null stream.
        ASSERT_TRUE(f);
        std::fclose(f);
    }

    // No folder can be created below a plain file, so making this one fails. An exception let out
    // of the start would fail the test right here.
    const EditorApp& app = make(blocker / "shots");

    EXPECT_EQ(app.document.project.pages.size(), 2u);
    // A path that runs through a plain file counts as not found, so exists() answers false and
    // does not throw.
    EXPECT_FALSE(std::filesystem::exists(blocker / "shots"));
    // The failure does not turn the screenshot run off: the folder stays set and the second page
    // is still added.
    EXPECT_TRUE(app.smoke.smoke_dir);
}

// The names of the faces merged into one font, in the order the atlas tries them.
std::vector<std::string> face_names(const ImFont* font) {
    std::vector<std::string> names;
    for (int i = 0; i < font->ConfigDataCount; ++i) {
        std::string name = font->ConfigData[i].Name;
        // ImGui names its built-in font with a size after a comma, so "ProggyClean.ttf, 13px"
        // becomes "ProggyClean.ttf". A name without a comma gives npos and is kept whole.
        names.push_back(name.substr(0, name.find(',')));
    }
    return names;
}

// Handles the context as EditorStart does but builds no editor, so the atlas is empty when a test
// calls install_interface_fonts and its font indices start at 0.
class InterfaceFontsTest : public ::testing::Test {
  protected:
    void SetUp() override { context_ = ImGui::CreateContext(); }
    void TearDown() override { ImGui::DestroyContext(context_); }
    ImGuiContext* context_ = nullptr;
    testing::FakeHost fake_host_;
};

TEST_F(InterfaceFontsTest, WithoutAChineseFontEachFamilyHoldsOnlyItsOwnFaces) {
    const InterfaceFonts fonts = install_interface_fonts(*ImGui::GetIO().Fonts, std::nullopt);
    EXPECT_FALSE(fonts.has_cjk);
    // The vectors are compared element by element, so the order counts too: the text face has to
    // come before the built-in one.
    const std::vector<std::string> proportional = {"RedHatText", "ProggyClean.ttf"};
    for (const ImFont* font : {fonts.small, fonts.body, fonts.large}) {
        // Stops before face_names follows a null pointer.
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(face_names(font), proportional);
    }
    EXPECT_EQ(face_names(fonts.bangers), std::vector<std::string>{"Bangers"});
    EXPECT_EQ(face_names(fonts.bebas), std::vector<std::string>{"Bebas"});
    EXPECT_EQ(face_names(fonts.monospace), std::vector<std::string>{"ProggyClean.ttf"});
    // The first font added is the toolkit's default.
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0], fonts.body);
}

TEST_F(InterfaceFontsTest, AChineseFontJoinsTheEndOfEveryFamily) {
    auto cjk = read_interface_cjk_font();
    // The Chinese face is read from the system, so its absence skips the test instead of failing
    // it.
    if (!cjk) GTEST_SKIP() << "no Chinese font on this system";
    const InterfaceFonts fonts = install_interface_fonts(*ImGui::GetIO().Fonts, std::move(cjk));
    EXPECT_TRUE(fonts.has_cjk);
    const std::vector<std::string> proportional = {"RedHatText", "ProggyClean.ttf", "WinCJK"};
    for (const ImFont* font : {fonts.small, fonts.body, fonts.large})
        EXPECT_EQ(face_names(font), proportional);
    EXPECT_EQ(face_names(fonts.bangers), (std::vector<std::string>{"Bangers", "WinCJK"}));
    EXPECT_EQ(face_names(fonts.bebas), (std::vector<std::string>{"Bebas", "WinCJK"}));
    // The exception to the test's name: the monospace font does not get the Chinese face.
    EXPECT_EQ(face_names(fonts.monospace), std::vector<std::string>{"ProggyClean.ttf"});

    // A label character is drawn from the Chinese face at every size; a
    // character beyond the label table only where typed text goes.
    const ImWchar label_char = 0x5BFC;   // 导, in "导出"
    const ImWchar common_char = 0x732B;  // 猫, in no label
    for (const ImFont* font : {fonts.small, fonts.body, fonts.large, fonts.bangers, fonts.bebas}) {
        // FindGlyph would return the fallback glyph for a missing character and never fail this
        // check; the NoFallback form returns null.
        EXPECT_NE(font->FindGlyphNoFallback(label_char), nullptr);
    }
    // Only the body and small fonts are asked for the character outside the labels; nothing is
    // claimed here about the other families.
    EXPECT_NE(fonts.body->FindGlyphNoFallback(common_char), nullptr);
    EXPECT_NE(fonts.small->FindGlyphNoFallback(common_char), nullptr);
}

TEST(InterfaceGlyphRanges, CoverLatinLabelsArrowsAndCommonChinese) {
    const auto with_chinese = interface_glyph_ranges(true);
    const auto labels_only = interface_glyph_ranges(false);
    struct Case {
        char32_t c;
        bool in_full;
        bool in_labels;
    };
    const Case cases[] = {
        {U'A', true, true},        {U'\u00E9', true, true},  // é
        {U'\u2022', true, true},                             // • of the tips list
        {U'\u00B0', true, true},                             // ° of "Rot 90°"
        {U'\u2192', true, true},                             // →
        {U'\uFF08', true, true},                             // full-width parenthesis of a label
        {U'\u5BFC', true, true},                             // 导, a label character
        {U'\u732B', true, false},                            // 猫, common but in no label
        {U'\u9F98', false, false},                           // a rare character
    };
    for (const Case& c : cases) {
        // The trace shows the code point in decimal, so U+2022 appears as 8226.
        SCOPED_TRACE(std::to_string(std::uint32_t(c.c)));
        EXPECT_EQ(glyph_ranges_cover(with_chinese, c.c), c.in_full);
        EXPECT_EQ(glyph_ranges_cover(labels_only, c.c), c.in_labels);
    }
    // Zero-terminated pairs, as the atlas reads them.
    ASSERT_FALSE(with_chinese.empty());
    // ImGui reads range pairs until it meets a zero, so a table without one at its end would be
    // read past its bounds.
    EXPECT_EQ(with_chinese.back(), 0);
    // Each range takes two entries and the terminator one, so the size is odd: three ranges make 7
    // entries.
    EXPECT_EQ(with_chinese.size() % 2, 1u);
}

}  // namespace
}  // namespace vantrelo
