// The document commands without any toolkit: each command's bookkeeping, the
// undo limit and redo, files and photos through scripted dialogs.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <fstream>
#include <functional>

#include "editor/document/commands.h"
#include "editor/fake_host.h"
#include "platform/png_image.h"
#include "vantrelo/json.h"
#include "vantrelo/project_file.h"
#include "vantrelo/sample.h"
#include "vantrelo/templates.h"

namespace vantrelo {
namespace {

namespace fs = std::filesystem;

// Runs the document commands directly on a Workspace and compares what they leave behind: the
// project, the selection, the undo and redo stacks, the dirty flag and the status text. Commands
// that show a dialog get a FakeHost, whose answers a test queues before the call and whose
// recorded requests it reads afterwards. Tests that walk a table of cases call SetUp again for
// each case, so no case sees another's edits, files or queued answers.
class Commands : public ::testing::Test {
  public:
    // Also called by hand inside tests, so it replaces the workspace and host outright instead of
    // relying on a new fixture. References into the old project must not be used after it.
    void SetUp() override {
        ws = Workspace{};
        host = testing::FakeHost{};
        ws.document.project = sample_project();
        // One folder per test name, so tests do not share files. SetUp empties it, so a case has
        // to write its files after calling SetUp.
        dir = fs::path(VANTRELO_TEST_OUTPUT_DIR) / "commands" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Looks the page up on each call, so it follows current_page and whichever project undo or
    // open has put in place. at() throws when current_page is out of range; the test that sets it
    // to 7 reads the project directly instead.
    ComicPage& page() { return ws.document.project.pages.at(ws.selection.current_page); }
    // No status and an empty status both read as "". Tests that need a command to have said
    // nothing check ws.document.status itself.
    std::string status() const { return ws.document.status ? ws.document.status->text : std::string(); }
    fs::path write_png(const std::string& name) {
        // 2 x 2 pixels of 4 bytes each make the 16 bytes, all set to 200.
        RgbaImage image{2, 2, std::vector<std::uint8_t>(16, 200)};
        const fs::path path = dir / name;
        EXPECT_TRUE(platform::write_png_rgba(image, path));
        return path;
    }
    fs::path write_bytes(const std::string& name, std::string_view bytes) {
        const fs::path path = dir / name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is used. Binary mode keeps line endings as given on Windows.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The inner optional holds the chosen path. The queue also accepts an error in its place, for
    // a dialog that could not be shown.
    void answer_open(const fs::path& path) { host.open_answers.push_back(std::optional<fs::path>(path)); }
    void answer_save(const fs::path& path) { host.save_answers.push_back(std::optional<fs::path>(path)); }
    // The first match in the page's element order. The pointer goes into the page's own list, so
    // fetch it again after a command that adds or removes elements.
    ComicElement* first_of(ElementKind kind) {
        for (ComicElement& e : page().elements)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    Workspace ws;
    testing::FakeHost host;
    fs::path dir;
};

// One undo entry, an empty redo stack, dirty, revision + 1 recorded for the
// current page, and the status text chosen by the language at the time.
TEST_F(Commands, EachCommandRecordsOneUndoStep) {
    struct Case {
        const char* name;
        std::function<void(Commands&)> run;
        const char* english;  // nullptr: no status
        const char* chinese;
        // Expected change in the current page's element count: 1 for an addition, 0 for a nudge,
        // -1 for a delete, or kPageCommand to skip the comparison.
        std::ptrdiff_t elements_added;
    };
    constexpr std::ptrdiff_t kPageCommand = 99;  // the page is new: no element count to compare
    const Case cases[] = {
        {"add panel", [](Commands& t) { add_element(t.ws, ElementKind::Panel); }, nullptr, nullptr, 1},
        {"add lettering", [](Commands& t) { add_element(t.ws, ElementKind::Lettering); }, nullptr, nullptr,
         1},
        {"add balloon",
         [](Commands& t) { add_balloon(t.ws, BalloonShape::Oval, "HELLO!", "#FFFFFF", TailStyle::Curved); },
         nullptr, nullptr, 1},
        {"add caption", [](Commands& t) { add_caption(t.ws); }, nullptr, nullptr, 1},
        {"duplicate", [](Commands& t) { duplicate_element(t.ws, t.page().elements[0].id); }, nullptr, nullptr,
         1},
        {"add page", [](Commands& t) { add_page(t.ws, 3); }, "Added page: Four-Panel Grid",
         "已添加页面: Four-Panel Grid", kPageCommand},
        {"apply layout", [](Commands& t) { apply_template(t.ws, 3); }, "Applied layout: Four-Panel Grid",
         "已应用模板: Four-Panel Grid", kPageCommand},
        {"delete",
         [](Commands& t) {
             // Selecting is not an undo step of its own: the shared check below still finds
             // exactly one entry after select and delete.
             t.ws.selection.select(t.page().elements[0].id);
             delete_selected_element(t.ws);
         },
         nullptr, nullptr, -1},
        {"nudge",
         [](Commands& t) {
             t.ws.selection.select(t.page().elements[0].id);
             nudge_selected_element(t.ws, 1, 0);
         },
         nullptr, nullptr, 0},
        {"paste",
         [](Commands& t) {
             // Fills the clipboard directly, so that paste is the only command measured.
             t.ws.document.clipboard_element = t.page().elements[0];
             paste_clipboard_element(t.ws);
         },
         nullptr, nullptr, 1},
    };
    for (bool chinese : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (chinese ? " (Chinese)" : ""));
            // Must come before the language and redo stack are set, since it replaces the whole
            // workspace.
            SetUp();
            ws.chinese_ui = chinese;
            // A redo entry is planted so that finding the stack empty afterwards shows the command
            // cleared it.
            ws.document.redo_stack.push_back(ws.document.project);
            const std::size_t elements_before = page().elements.size();
            const std::uint64_t revision = ws.document.revision;
            c.run(*this);
            EXPECT_EQ(ws.document.undo_stack.size(), 1u);
            EXPECT_TRUE(ws.document.redo_stack.empty());
            EXPECT_TRUE(ws.document.dirty);
            EXPECT_EQ(ws.document.revision, revision + 1);
            // page() is evaluated after the command, so for an added page this is the new page's
            // entry. at() throws if the command recorded no version for it.
            EXPECT_EQ(ws.document.page_versions.at(page().id), revision + 1);
            if (c.elements_added != kPageCommand) {
                // Both counts are made signed before subtracting; with unsigned sizes a delete
                // would wrap round instead of giving -1.
                EXPECT_EQ(std::ptrdiff_t(page().elements.size()) - std::ptrdiff_t(elements_before),
                          c.elements_added);
            }
            // An added element goes to the end of the list and becomes the selection. kPageCommand
            // is also above zero, so it has to be excluded by name.
            if (c.elements_added > 0 && c.elements_added != kPageCommand) {
                EXPECT_EQ(ws.selection.selected_element(), page().elements.back().id);
            }
            EXPECT_EQ(status(), c.english ? (chinese ? c.chinese : c.english) : "");
        }
    }
}

TEST_F(Commands, AddedElementsAreBuiltAsTheShelfAsks) {
    add_balloon(ws, BalloonShape::Burst, "BAM!", "#FFE064", TailStyle::Lightning);
    const ComicElement burst = page().elements.back();
    EXPECT_EQ(burst.text, "BAM!");
    EXPECT_EQ(burst.fillHex, "#FFE064");
    EXPECT_EQ(burst.fontName, "Bangers-Regular");
    EXPECT_EQ(burst.fontSize, 34);
    EXPECT_EQ(burst.frame.size, (CanvasSize{210, 150}));
    // The corner stays where the default size put it.
    const ComicElement plain = new_element(ElementKind::Balloon, page().width / 2, page().height / 2);
    EXPECT_EQ(burst.frame.origin, plain.frame.origin);
    ASSERT_TRUE(burst.artwork);
    EXPECT_EQ(burst.artwork->shape, BalloonShape::Burst);
    EXPECT_EQ(burst.artwork->gradientEndHex, "#FF9F1C");
    EXPECT_EQ(burst.artwork->textHex, "#D62828");
    ASSERT_TRUE(burst.balloonTails);
    ASSERT_EQ(burst.balloonTails->size(), 1u);
    EXPECT_EQ(burst.balloonTails->front().tip, (CanvasPoint{0.45, 1.38}));
    EXPECT_EQ(burst.balloonTails->front().style, TailStyle::Lightning);

    add_balloon(ws, BalloonShape::Thought, "HMMM...", "#FFFFFF", TailStyle::Dots);
    // Rules out the burst balloon's font only; another font, or none, passes.
    EXPECT_FALSE(page().elements.back().fontName == std::optional<std::string>("Bangers-Regular"));
    EXPECT_EQ(page().elements.back().frame, plain.frame);

    add_caption(ws);
    ASSERT_TRUE(page().elements.back().artwork);
    EXPECT_EQ(page().elements.back().artwork->shape, BalloonShape::Slant);
    EXPECT_EQ(page().elements.back().artwork->gradientEndHex, "#0347AA");
}

TEST_F(Commands, InsertedAssetsTakeTheirSizes) {
    struct Case {
        AssetToInsert asset;
        ElementKind kind;
        CanvasSize size;
    };
    // Supplies the default sticker size, which "boom" is expected to keep, unlike the divider and
    // the badge.
    const ComicElement sticker = new_element(ElementKind::Sticker, 0, 0);
    // The last field of each asset is its speech flag: true makes a balloon with text, false a
    // sticker.
    const Case cases[] = {
        {{"divider-wave", "Wave Divider", "<svg/>", false}, ElementKind::Sticker, {420, 22}},
        {{"badge-star", "Star Badge", "<svg/>", false}, ElementKind::Sticker, {76, 76}},
        {{"boom", "Boom", "<svg/>", false}, ElementKind::Sticker, sticker.frame.size},
        {{"speech-round", "Round", "<svg/>", true}, ElementKind::Balloon, {220, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset.id));
        SetUp();
        insert_asset(ws, c.asset);
        const ComicElement& e = page().elements.back();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.frame.size, c.size);
        // The corner stays where the constructor put it for the default size.
        const ComicElement plain = new_element(c.kind, page().width / 2, page().height / 2);
        EXPECT_EQ(e.frame.origin, plain.frame.origin);
        EXPECT_EQ(e.assetIdentifier, std::string(c.asset.id));
        ASSERT_TRUE(e.imageBytes);
        EXPECT_EQ(std::string(e.imageBytes->bytes().begin(), e.imageBytes->bytes().end()), "<svg/>");
        EXPECT_EQ(ws.selection.selected_element(), e.id);
        EXPECT_EQ(ws.document.undo_stack.size(), 1u);
        EXPECT_EQ(status(), "Inserted: " + std::string(c.asset.display_name));
        if (c.asset.speech) {
            EXPECT_EQ(e.text, "HELLO!");
            // The list must be present but empty. An unset optional would not compare equal to an
            // empty vector.
            EXPECT_EQ(e.balloonTails, std::vector<ComicBalloonTail>{});
        }
    }
    // A divider's corner: 100 points left of and 80 above the page centre, as for the default 200 x 160.
    SetUp();
    // Centring the 420 x 22 divider itself would put the corner 210 left and 11 above, so this
    // tells resizing from a fixed corner apart from centring.
    insert_asset(ws, cases[0].asset);
    EXPECT_EQ(page().elements.back().frame.origin,
              (CanvasPoint{page().width / 2 - 100, page().height / 2 - 80}));
}

TEST_F(Commands, InvalidCurrentPageKeepsOnlyTheUndoStep) {
    ws.selection.current_page = 7;
    const ComicProject before = ws.document.project;
    add_element(ws, ElementKind::Panel);
    add_caption(ws);
    duplicate_element(ws, before.pages[0].elements[0].id);
    // Each of the three calls records its step even though there is no page to change, so an undo
    // entry alone does not mean the project was edited. The dirty flag stays false.
    EXPECT_EQ(ws.document.undo_stack.size(), 3u);
    EXPECT_EQ(ws.document.project, before);
    EXPECT_FALSE(ws.document.dirty);

    // Apply on a page that does not exist applies nothing and says nothing.
    apply_template(ws, 5);
    EXPECT_EQ(ws.document.project.pages, before.pages);
    EXPECT_FALSE(ws.document.status);
}

TEST_F(Commands, UndoKeepsFiftyStepsAndRedoMirrorsIt) {
    const ComicProject original = ws.document.project;
    // Each step keeps the project as it was before the edit, so 51 additions record states with 0
    // to 50 extra panels. The limit drops the state with 0, and fifty undos therefore stop at one
    // extra panel.
    for (int i = 0; i < 51; ++i) add_element(ws, ElementKind::Panel);
    EXPECT_EQ(ws.document.undo_stack.size(), 50u);
    for (int i = 0; i < 50; ++i) undo(ws);
    EXPECT_EQ(ws.document.redo_stack.size(), 50u);
    // The first edit can no longer be undone.
    EXPECT_EQ(ws.document.project.pages[0].elements.size(), original.pages[0].elements.size() + 1);
    const std::uint64_t revision = ws.document.revision;
    // The earlier undos left a status behind. Clearing it shows that undo on an empty stack says
    // nothing, just as it leaves the revision alone.
    ws.document.status.reset();
    undo(ws);
    EXPECT_EQ(ws.document.revision, revision);
    EXPECT_FALSE(ws.document.status);

    redo(ws);
    EXPECT_EQ(status(), "Redone");
    EXPECT_EQ(ws.document.undo_stack.size(), 1u);
    EXPECT_EQ(ws.document.redo_stack.size(), 49u);
    ws.chinese_ui = true;
    undo(ws);
    EXPECT_EQ(status(), "已撤销");
    // A new edit empties redo.
    add_element(ws, ElementKind::Panel);
    EXPECT_TRUE(ws.document.redo_stack.empty());
}

TEST_F(Commands, UndoMovesTheCurrentPageIntoRangeAndRefreshesEveryChangedPage) {
    add_page(ws, 0);
    add_page(ws, 0);
    // Adding a page also moves to it, so two additions to the one-page sample end on index 2.
    ASSERT_EQ(ws.selection.current_page, 2u);
    ws.selection.current_page = 0;
    // An edit on page 2 while page 0 is shown ...
    ws.selection.current_page = 1;
    add_element(ws, ElementKind::Panel);
    ws.selection.current_page = 0;
    // The newest step is the panel added on index 1, so this undo leaves both added pages in
    // place.
    undo(ws);
    // ... undone from page 0 refreshes page 2's thumbnail too.
    EXPECT_EQ(ws.document.page_versions.at(ws.document.project.pages[1].id), ws.document.revision);
    EXPECT_EQ(ws.selection.current_page, 0u);

    // Index 2 is about to disappear. With two pages left, undo has to bring the current page down
    // to 1.
    ws.selection.current_page = 2;
    undo(ws);  // the second added page goes
    EXPECT_EQ(ws.document.project.pages.size(), 2u);
    EXPECT_EQ(ws.selection.current_page, 1u);
    EXPECT_TRUE(ws.document.dirty);
}

TEST_F(Commands, UndoEndsSelectionAndEditing) {
    ws.selection.select(page().elements[0].id);
    // Gives undo something to take back; on an empty stack it would do nothing and the checks
    // below would prove nothing.
    nudge_selected_element(ws, 0, 10);
    ws.selection.corner_edit = true;
    ws.selection.inline_edit = page().elements[0].id;
    undo(ws);
    EXPECT_FALSE(ws.selection.selected_element());
    EXPECT_FALSE(ws.selection.corner_edit);
    EXPECT_FALSE(ws.selection.inline_edit);
}

TEST_F(Commands, ShortcutElementCommands) {
    ComicElement& first = page().elements[0];
    // Copied by value, because the pastes below add to the list that first refers into.
    const CanvasPoint origin = first.frame.origin;
    ws.selection.select(first.id);
    copy_selected_element(ws);
    EXPECT_EQ(status(), "Copied element");
    EXPECT_TRUE(ws.document.undo_stack.empty());
    paste_clipboard_element(ws);
    paste_clipboard_element(ws);
    const auto& elements = page().elements;
    const ComicElement& a = elements[elements.size() - 2];
    const ComicElement& b = elements.back();
    EXPECT_EQ(a.frame.origin, (CanvasPoint{origin.x + 24, origin.y + 24}));
    // Both pastes land 24 points from the copied element. The offset is taken from the clipboard
    // element and does not add up from paste to paste.
    EXPECT_EQ(b.frame.origin, a.frame.origin);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(ws.document.undo_stack.size(), 2u);

    duplicate_element(ws, page().elements[0].id);
    duplicate_element(ws, page().elements[0].id);
    // Duplicates are offset by 20 rather than 24, and again from the source, so the second one
    // lies exactly over the first.
    EXPECT_EQ(page().elements.back().frame.origin, (CanvasPoint{origin.x + 20, origin.y + 20}));

    // Copy of an id not on the page empties the clipboard.
    ws.selection.select(Uuid::new_v4());
    copy_selected_element(ws);
    EXPECT_FALSE(ws.document.clipboard_element);
}

TEST_F(Commands, LockedElementsStay) {
    ComicElement& first = page().elements[0];
    first.isLocked = true;
    const CanvasPoint origin = first.frame.origin;
    ws.selection.select(first.id);
    nudge_selected_element(ws, 10, 0);
    // A refused nudge records nothing, unlike the refused delete below, which adds a step, clears
    // the selection and marks the document dirty although the element stays.
    EXPECT_TRUE(ws.document.undo_stack.empty());
    EXPECT_EQ(page().elements[0].frame.origin, origin);

    const std::size_t count = page().elements.size();
    delete_selected_element(ws);
    EXPECT_EQ(page().elements.size(), count);
    EXPECT_EQ(ws.document.undo_stack.size(), 1u);
    EXPECT_FALSE(ws.selection.selected_element());
    EXPECT_TRUE(ws.document.dirty);

    ws.selection.select(page().elements[1].id);
    // A nudge by zero on another element adds no step either, so the count is still the one from
    // the delete.
    nudge_selected_element(ws, 0, 0);
    EXPECT_EQ(ws.document.undo_stack.size(), 1u);
}

TEST_F(Commands, NewProjectCanBeUndone) {
    ws.document.project_path = dir / "old.vantrelo";
    const ComicProject before = ws.document.project;
    ws.document.dirty = true;
    new_project(ws);
    EXPECT_EQ(ws.document.project.title, "Untitled Comic");
    ASSERT_EQ(ws.document.project.pages.size(), 1u);
    EXPECT_EQ(ws.document.project.pages[0].name, "Page 1");
    EXPECT_EQ(ws.document.project.pages[0].elements.size(), build_template_page(3, 1).elements.size());
    EXPECT_FALSE(ws.document.dirty);
    EXPECT_FALSE(ws.document.project_path);
    EXPECT_TRUE(ws.invalidated.drop_document_textures);
    EXPECT_EQ(status(), "New project created");
    undo(ws);
    EXPECT_EQ(ws.document.project, before);
    EXPECT_TRUE(ws.document.dirty);
    // Undo brings back the old project but not its path, so the next save has to ask for a file
    // instead of writing over old.vantrelo.
    EXPECT_FALSE(ws.document.project_path);
}

TEST_F(Commands, SaveAndOpen) {
    ws.document.project.title = "My Comic!";
    // Cancelled: nothing written, nothing said.
    EXPECT_FALSE(save_project(ws, host, false));
    ASSERT_EQ(host.save_requests.size(), 1u);
    // The suggested name comes from the title: the space and the exclamation mark each become an
    // underscore. The second half of the request is the file type filter.
    EXPECT_EQ(host.save_requests[0].first, "My_Comic_.vantrelo");
    EXPECT_EQ(host.save_requests[0].second.name, "Vantrelo Project");
    EXPECT_EQ(host.save_requests[0].second.extensions, std::vector<std::string>{"vantrelo"});
    EXPECT_FALSE(ws.document.status);

    // A failure keeps dirty and asks again next time (there is still no path).
    ws.document.dirty = true;
    // The folder "missing" is never created, so the write fails after the dialog has been
    // answered.
    answer_save(dir / "missing" / "x.vantrelo");
    EXPECT_FALSE(save_project(ws, host, false));
    EXPECT_TRUE(status().starts_with("Save failed: "));
    EXPECT_TRUE(ws.document.dirty);
    EXPECT_FALSE(ws.document.project_path);

    const fs::path target = dir / "comic.vantrelo";
    answer_save(target);
    EXPECT_TRUE(save_project(ws, host, false));
    EXPECT_EQ(status(), "Project saved (.vantrelo)");
    EXPECT_EQ(ws.document.project_path, target);
    EXPECT_FALSE(ws.document.dirty);
    // With a path no dialog is shown.
    EXPECT_TRUE(save_project(ws, host, false));
    // Three dialogs so far: the cancelled save, the failed one and the successful one. The fourth
    // save used the stored path.
    EXPECT_EQ(host.save_requests.size(), 3u);

    // Open empties both stacks and keeps an archive's path.
    add_element(ws, ElementKind::Panel);
    undo(ws);
    add_element(ws, ElementKind::Panel);
    answer_open(target);
    open_project(ws, host);
    EXPECT_EQ(host.open_requests.back().name, "Vantrelo Project");
    EXPECT_EQ(host.open_requests.back().extensions, (std::vector<std::string>{"vantrelo", "json"}));
    EXPECT_EQ(status(), "Opened project");
    EXPECT_EQ(ws.document.project.title, "My Comic!");
    EXPECT_TRUE(ws.document.undo_stack.empty());
    EXPECT_TRUE(ws.document.redo_stack.empty());
    EXPECT_EQ(ws.document.project_path, target);
    EXPECT_FALSE(ws.document.dirty);
    EXPECT_TRUE(ws.selection.fit_requested);
}

TEST_F(Commands, PlainJsonOpensWithoutAPath) {
    auto json = write_comic_project_json(ws.document.project);
    ASSERT_TRUE(json);
    const fs::path path = write_bytes("doc.json", *json);
    // An earlier path is set so that its absence after opening shows that open cleared it.
    ws.document.project_path = dir / "before.vantrelo";
    answer_open(path);
    open_project(ws, host);
    EXPECT_EQ(status(), "Opened project");
    // The next save asks for a project file instead of writing an archive over the JSON.
    EXPECT_FALSE(ws.document.project_path);
}

TEST_F(Commands, FailedOpenChangesNothing) {
    // Leaves one undo step in place, so the test can see that a failed open does not empty the
    // stack.
    add_element(ws, ElementKind::Panel);
    const ComicProject before = ws.document.project;
    answer_open(write_bytes("broken.json", "{ nope"));
    open_project(ws, host);
    EXPECT_TRUE(status().starts_with("Open failed: ")) << status();
    EXPECT_EQ(ws.document.project, before);
    EXPECT_EQ(ws.document.undo_stack.size(), 1u);
    // A dialog that could not be shown is an error, not a cancel.
    host.open_answers.push_back(std::unexpected(std::string("no display")));
    open_project(ws, host);
    EXPECT_EQ(status(), "Open failed: no display");
}

TEST_F(Commands, PhotoImport) {
    struct Case {
        const char* name;
        std::function<fs::path(Commands&)> file;
        bool attached;
        // Compared as a prefix, because the rest of the message for a missing file is left open.
        const char* status_prefix;
    };
    const Case cases[] = {
        {"a PNG", [](Commands& t) { return t.write_png("a.png"); }, true, "Photo imported"},
        {"bytes that do not decode", [](Commands& t) { return t.write_bytes("b.png", "not an image"); },
         false, "Failed to read image: not a supported image"},
        {"a missing file", [](Commands& t) { return t.dir / "none.png"; }, false, "Failed to read image: "},
        {"a folder", [](Commands& t) { return t.dir; }, false, "Failed to read image: not a regular file"},
#ifndef _WIN32
        {"a FIFO",
         [](Commands& t) {
             // Opening a FIFO for reading normally blocks until a writer appears, so the import
             // has to recognise the file type first or this case would hang.
             const fs::path p = t.dir / "pipe.png";
             ::mkfifo(p.c_str(), 0600);
             return p;
         },
         false, "Failed to read image: not a regular file"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ComicElement& panel = *first_of(ElementKind::Panel);
        const Uuid id = panel.id;
        // The sample's panels already hold photos, so success has to be seen as a change of bytes,
        // not merely as bytes being present.
        const auto bytes_before = panel.imageBytes;
        answer_open(c.file(*this));
        import_photo_into(ws, host, id);
        EXPECT_TRUE(status().starts_with(c.status_prefix)) << status();
        EXPECT_EQ(ws.document.undo_stack.size(), c.attached ? 1u : 0u);
        // Looked up again by id, so the check reads the element that is on the page after the
        // import.
        const ComicElement& after = *ws.find_on_current_page(id);
        if (c.attached) {
            EXPECT_NE(after.imageBytes, bytes_before);
            EXPECT_EQ(ws.invalidated.element_photos, std::vector<Uuid>{id});
        } else {
            EXPECT_EQ(after.imageBytes, bytes_before);
        }
    }
    // SetUp replaced the host for each case, so this is the request made by the last one.
    EXPECT_EQ(host.open_requests.back().name, "Images");
    EXPECT_EQ(host.open_requests.back().extensions,
              (std::vector<std::string>{"png", "jpg", "jpeg", "webp", "bmp", "svg"}));
}

TEST_F(Commands, AddPhotoFindsAPlace) {
    // The sample's panels all hold photos: a new image element in the centre.
    const std::size_t count = page().elements.size();
    answer_open(write_png("a.png"));
    add_photo(ws, host);
    ASSERT_EQ(page().elements.size(), count + 1);
    EXPECT_EQ(page().elements.back().kind, ElementKind::Image);
    EXPECT_EQ(ws.selection.selected_element(), page().elements.back().id);
    // Adding a new image element gives no status, whereas filling an existing panel below reports
    // "Placed photo in panel".
    EXPECT_FALSE(ws.document.status);

    // An empty unlocked panel takes it; a locked selected panel is passed over.
    add_element(ws, ElementKind::Panel);
    const Uuid empty = page().elements.back().id;
    // Fetched after the panel was added, since adding can move the elements. This is an earlier
    // panel than the empty one, as new elements go to the end.
    ComicElement& locked = *first_of(ElementKind::Panel);
    locked.isLocked = true;
    // Emptied as well, so that the lock is the only thing keeping the photo out of it.
    locked.imageBytes.reset();
    ws.selection.select(locked.id);
    answer_open(write_png("b.png"));
    add_photo(ws, host);
    EXPECT_EQ(status(), "Placed photo in panel");
    EXPECT_EQ(ws.selection.selected_element(), empty);
    EXPECT_TRUE(ws.find_on_current_page(empty)->imageBytes);
    EXPECT_FALSE(first_of(ElementKind::Panel)->imageBytes);

    // An unreadable file is dropped silently and adds no step; one that does not decode says so.
    const std::size_t steps = ws.document.undo_stack.size();
    ws.selection.clear_selection();
    ws.document.status.reset();
    // import_photo_into reports a missing file as an error; add_photo stays silent for the same
    // input.
    answer_open(dir / "missing.png");
    add_photo(ws, host);
    EXPECT_FALSE(ws.document.status);
    answer_open(write_bytes("c.png", "junk"));
    add_photo(ws, host);
    EXPECT_EQ(status(), "Failed to read image: not a supported image");
    EXPECT_EQ(ws.document.undo_stack.size(), steps);
}

TEST(ExportFileStem, MapsTitles) {
    struct Case {
        const char* title;
        const char* stem;
    };
    // Letters, including accented, Greek, Chinese and Japanese ones, digits and hyphens stay, and
    // other characters become underscores, so "a/b\c.d" gives "a_b_c_d". A result with nothing but
    // underscores, as from "!!!", falls back to "untitled_comic", while "--" counts as content.
    // The lone byte 0xFF is not valid UTF-8 and also takes the fallback.
    const Case cases[] = {
        {"My Comic!", "My_Comic_"},
        {"漫画 1", "漫画_1"},
        {"", "untitled_comic"},
        {"!!!", "untitled_comic"},
        {"--", "--"},
        {"__", "untitled_comic"},
        {"Été à Paris", "Été_à_Paris"},
        {"Ünïcode-Ω", "Ünïcode-Ω"},
        {"a/b\\c.d", "a_b_c_d"},
        {"\xff", "untitled_comic"},
        {"カタカナ・ひらがな", "カタカナ_ひらがな"},
    };
    for (const Case& c : cases) EXPECT_EQ(export_file_stem(c.title), c.stem) << c.title;
}

}  // namespace
}  // namespace vantrelo
