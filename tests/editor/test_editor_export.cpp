// The export window and its background job, driven through headless frames:
// the output dialog, the job's one message whatever happens to it, and what the
// window shows in each state.
#include <gtest/gtest.h>
#include <imgui.h>

#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "editor/document/commands.h"
#include "editor/harness.h"
#include "editor/jobs/export_job.h"
#include "editor/windows/export_window.h"
#include "test_folder.h"
#include "vantrelo/templates.h"

namespace vantrelo {
namespace {

using testing::HeadlessEditor;

// Each test puts an EditorApp into a starting state, starts an export by a click or by calling
// start_export_job, and runs frames until the job's receiver is gone. The fake host stands in for
// the desktop: it hands out the save answers queued beforehand and keeps a list of what it was
// asked. The job runs whatever function sits in export_job.exporter, so a test can swap in one
// that waits, fails or throws. A frame takes the finished message and turns it into the window's
// outcome and the document's status, and the tests read those two along with the drawn text.
// Answers and exporters must therefore be in place before the export starts.
constexpr const char* kExportWindow = "###export_window";

// An exporter that waits until the test lets it go, and remembers what it was asked.
struct GatedExporter {
    std::promise<void> gate;
    // Must stay below the gate, since members are initialised in declaration order and this one
    // takes the gate's future, which can be taken only once. A shared_future can be copied, so the
    // exporter can carry its own copy.
    std::shared_future<void> opened = gate.get_future().share();
    // Held through a shared_ptr because the exporter works on copies of its captures: the copy on
    // the job's side and the test's own struct then point at the same slot.
    std::shared_ptr<std::optional<ExportOptions>> asked = std::make_shared<std::optional<ExportOptions>>();
    ExportSummary summary;

    // The returned function captures copies, so a summary set after this call never reaches the
    // job.
    ExportFunction function() {
        return [opened = opened, asked = asked, summary = summary](const ComicProject&,
                                                                   const ExportOptions& options) {
            *asked = options;
            // Blocks the job's thread with the options already noted, so export_running stays true
            // for as long as the test needs.
            opened.wait();
            return ExportMessage(summary);
        };
    }
    // May be called once, as a promise takes a single value. If a test stops early without it,
    // destroying the gate also makes the future ready, and a waiting job wakes up.
    void release() { gate.set_value(); }
};

class ExportWindow : public ::testing::Test {
  protected:
    HeadlessEditor editor;
    EditorApp& app() { return editor.app(); }

    void open_window() {
        app().export_window.show_export_window = true;
        // An auto-sized window takes a frame or two to find its size.
        editor.frames(3);
    }
    // The export button opens the window's last row; "Close" follows it.
    ImVec2 export_button() {
        // ImGui takes a window's id only from the part after "###", so this lookup works whichever
        // language the visible title is in.
        const auto rect = editor.window_rect(kExportWindow);
        EXPECT_TRUE(rect);
        const ImGuiStyle& style = ImGui::GetStyle();
        // A point 6 pixels inside the button's left edge and halfway up the last row. With a
        // vertical padding of 8 and a frame height of 19 it lies 8 + 9.5 = 17.5 above the window's
        // lower edge.
        return ImVec2(rect->min.x + style.WindowPadding.x + 6.0f,
                      rect->max.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f);
    }
    ImVec2 close_button() {
        const ImGuiStyle& style = ImGui::GetStyle();
        // ImGui makes a button as wide as its text plus the frame padding on both sides. The text
        // here has to match the English label that is drawn, or the point for "Close" drifts.
        const float export_width =
            ImGui::CalcTextSize("Choose Output & Export").x + 2.0f * style.FramePadding.x;
        ImVec2 at = export_button();
        // Goes from 6 pixels inside the first button to 6 pixels inside the second. For a 150 wide
        // text, padding 4 and spacing 8 the step is 158 + 8 = 166.
        at.x += export_width + style.ItemSpacing.x;
        return at;
    }
    std::string window_text() {
        return editor.content_text([this] { export_window_ui(app()); });
    }
    // Runs frames until the job's message has come in.
    void wait_for_outcome() {
        // The message is only picked up inside a frame, so waiting has to run frames. The bound
        // gives a slow job at least 2000 * 5 ms = 10 s before the test reports it.
        for (int i = 0; i < 2000 && app().export_job.export_receiver; ++i) {
            editor.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(app().export_job.export_receiver) << "the job never answered";
    }
    // An absent status reads as an empty string, so callers can compare without testing the
    // optional first.
    std::string status_text() { return app().document.status ? app().document.status->text : ""; }
};

TEST_F(ExportWindow, DialogOffersTheTitleStemWithOneFilter) {
    // The blank and the exclamation mark each become an underscore in the offered name: "My
    // Comic!" gives "My_Comic_".
    app().document.project.title = "My Comic!";
    for (bool pdf : {true, false}) {
        app().export_window.export_as_pdf = pdf;
        start_export_job(app());  // the dialog is cancelled
    }
    // Fatal, because the checks below index both requests.
    ASSERT_EQ(editor.host().save_requests.size(), 2u);
    EXPECT_EQ(editor.host().save_requests[0].first, "My_Comic_.pdf");
    EXPECT_EQ(editor.host().save_requests[0].second.name, "PDF");
    EXPECT_EQ(editor.host().save_requests[0].second.extensions, std::vector<std::string>{"pdf"});
    EXPECT_EQ(editor.host().save_requests[1].first, "My_Comic_.png");
    EXPECT_EQ(editor.host().save_requests[1].second.name, "PNG");
    EXPECT_EQ(editor.host().save_requests[1].second.extensions, std::vector<std::string>{"png"});
    EXPECT_FALSE(app().export_job.export_running);
}

TEST_F(ExportWindow, CancelledDialogKeepsThePreviousOutcome) {
    // A finished export is planted here without running a job, so that there is something for a
    // cancelled dialog to lose.
    app().export_window.export_outcome = ExportMessage(ExportSummary{{"/tmp/a.pdf"}, 1, 300});
    const auto before = app().export_window.export_outcome;
    start_export_job(app());
    EXPECT_EQ(app().export_window.export_outcome, before);
    EXPECT_FALSE(app().export_job.export_running);
    EXPECT_FALSE(app().export_job.export_receiver);
    EXPECT_FALSE(app().document.status);
}

TEST_F(ExportWindow, DialogThatCannotShowIsReported) {
    // A dialog has three possible answers: a path, an empty optional for a cancel, and an error as
    // here. Only the error leaves a status message; a cancel stays silent.
    editor.host().save_answers.push_back(std::unexpected(std::string("no display")));
    start_export_job(app());
    EXPECT_FALSE(app().export_job.export_running);
    EXPECT_EQ(status_text(), "Export failed: no display");
}

TEST_F(ExportWindow, PngExportOfThreePagesThroughTheWindow) {
    const auto dir = test_support::fresh_test_folder("export-window");
    ComicProject& project = app().document.project;
    // The sample project starts with one page, so two more make the three pages counted below.
    project.pages.push_back(build_template_page(1, 2));
    project.pages.push_back(build_template_page(2, 3));
    app().export_window.export_as_pdf = false;
    app().export_window.export_dpi = 150;
    // Has to be queued before the click, because the click itself runs the dialog and takes the
    // answer.
    editor.host().save_answers.push_back(std::optional<std::filesystem::path>(dir / "comic.png"));

    open_window();
    editor.click(export_button());
    // Proves that the computed point really hit the button before any time is spent waiting for a
    // job.
    ASSERT_EQ(editor.host().save_requests.size(), 1u);
    wait_for_outcome();

    const auto& outcome = app().export_window.export_outcome;
    // The streamed text is evaluated only on failure, where the outcome is either missing or holds
    // an error, so reading error() there is valid.
    ASSERT_TRUE(outcome && *outcome) << (outcome ? outcome->error() : "no outcome");
    EXPECT_EQ((*outcome)->page_count, 3u);
    EXPECT_EQ((*outcome)->dpi, 150u);
    ASSERT_EQ((*outcome)->files.size(), 3u);
    for (const auto& file : (*outcome)->files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(status_text(), "Exported 3 (150 DPI)");
    EXPECT_FALSE(app().export_job.export_running);
    // Once the message has been taken, the worker thread has been joined as well and not just left
    // to finish.
    EXPECT_FALSE(app().export_job.worker.joinable());

    const std::string text = window_text();
    EXPECT_NE(text.find("Exported pages: 3 (150 DPI)"), std::string::npos) << text;
    // With several pages the chosen name serves as a stem: "comic.png" leads to "comic-page-1.png"
    // and so on.
    EXPECT_NE(text.find((dir / "comic-page-1.png").string()), std::string::npos) << text;
    EXPECT_NE(text.find("Open File"), std::string::npos);
    EXPECT_NE(text.find("Show in Folder"), std::string::npos);
}

// Every way a job can end leaves exactly one outcome and one status message.
TEST_F(ExportWindow, EveryEndOfAJobGivesOneOutcome) {
    struct Case {
        const char* name;
        ExportFunction exporter;
        bool fail_thread_start;
        std::string status;
    };
    const Case cases[] = {
        {"success",
         [](const ComicProject&, const ExportOptions& o) {
             return ExportMessage(ExportSummary{{o.path}, 1, o.dpi});
         },
         false, "Exported 1 (300 DPI)"},
        {"error",
         [](const ComicProject&, const ExportOptions&) {
             return ExportMessage(std::unexpected(std::string("disk full")));
         },
         false, "Export failed: disk full"},
        {"exception",
         [](const ComicProject&, const ExportOptions&) -> ExportMessage {
             // The lambda spells out its return type because a body that only throws would be
             // deduced as void and would not fit ExportFunction.
             throw std::runtime_error("renderer broke");
         },
         false, "Export failed: renderer broke"},
        {"thread refused", export_project, true, "Export failed: Resource temporarily unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An editor of its own for each case, so no status, outcome or queued answer carries over
        // from the case before.
        HeadlessEditor fresh;
        EditorApp& a = fresh.app();
        a.export_job.exporter = c.exporter;
        // When the start of the thread is refused, the real export_project given in that case
        // never runs. The expected text is the system's wording for EAGAIN.
        fresh.host().fail_thread_start = c.fail_thread_start;
        // No file is written under this path: the first three exporters only return or throw, and
        // the fourth never gets a thread.
        fresh.host().save_answers.push_back(std::optional<std::filesystem::path>("/nowhere/out.pdf"));
        start_export_job(a);
        for (int i = 0; i < 2000 && a.export_job.export_receiver; ++i) {
            fresh.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(a.export_job.export_receiver);
        EXPECT_FALSE(a.export_job.export_running);
        EXPECT_FALSE(a.export_job.worker.joinable());
        ASSERT_TRUE(a.document.status);
        EXPECT_EQ(a.document.status->text, c.status);
        ASSERT_TRUE(a.export_window.export_outcome);
        // Later frames add nothing: the message came once.
        const SteadyInstant set_at = a.document.status->set_at;
        // The time stamp and the outcome are both kept, because a second message with the same
        // words would not show in the status text alone.
        const auto outcome = a.export_window.export_outcome;
        fresh.frames(3);
        EXPECT_EQ(a.document.status->set_at, set_at);
        EXPECT_EQ(a.export_window.export_outcome, outcome);
    }
}

TEST_F(ExportWindow, ChannelClosedWithoutAMessage) {
    {
        // Destroyed at the end of the block without a value, which leaves a broken promise in the
        // future. That is how a job that vanished looks to the receiver.
        std::promise<ExportMessage> dropped;
        app().export_job.export_receiver = dropped.get_future();
        app().export_job.export_running = true;
    }
    // One frame is enough here, as a future with a broken promise is ready at once.
    editor.frame();
    EXPECT_FALSE(app().export_job.export_running);
    EXPECT_FALSE(app().export_job.export_receiver);
    EXPECT_EQ(status_text(), "Export job ended without a result");
    ASSERT_TRUE(app().export_window.export_outcome);
    EXPECT_EQ(app().export_window.export_outcome->error(), "Export job ended without a result");
}

TEST_F(ExportWindow, WaitingFrameAsksForAnotherIn80Ms) {
    std::promise<ExportMessage> pending;
    app().export_job.export_receiver = pending.get_future();
    app().export_job.export_running = true;
    const platform::Frame frame = editor.frame();
    ASSERT_TRUE(frame.repaint_requested_after());
    // An upper bound rather than an exact value, so an earlier repaint asked for by something else
    // still passes.
    EXPECT_LE(frame.repaint_requested_after()->count(), 80);
    EXPECT_TRUE(app().export_job.export_running);
    pending.set_value(std::unexpected(std::string("late")));
    editor.frame();
    EXPECT_EQ(status_text(), "Export failed: late");
}

TEST_F(ExportWindow, RunningJobKeepsItsChoicesAndTheWindowItsProgressRow) {
    GatedExporter gated;
    // Set before function() is called on the next line, because the exporter takes its copy there.
    gated.summary = ExportSummary{{"/out/comic.png"}, 1, 150};
    app().export_job.exporter = gated.function();
    app().export_window.export_as_pdf = false;
    app().export_window.export_dpi = 150;
    app().export_window.export_outcome = ExportMessage(std::unexpected(std::string("old failure")));
    editor.host().save_answers.push_back(std::optional<std::filesystem::path>("/out/comic.png"));
    open_window();
    editor.click(export_button());
    ASSERT_TRUE(app().export_job.export_running);
    EXPECT_FALSE(app().export_window.export_outcome) << "a started job clears the old outcome";

    // Changed choices and a second click reach no running job.
    app().export_window.export_dpi = 300;
    app().export_window.export_as_pdf = true;
    std::string text = window_text();
    EXPECT_NE(text.find("Rendering pages in background..."), std::string::npos) << text;
    EXPECT_EQ(text.find("old failure"), std::string::npos);
    editor.frame();
    editor.click(export_button());
    // Still the one request from the first click: while a job runs, the button opens no second
    // dialog.
    EXPECT_EQ(editor.host().save_requests.size(), 1u);

    // "Close" works while it runs, and the reopened window still shows the progress.
    editor.click(close_button());
    EXPECT_FALSE(app().export_window.show_export_window);
    open_window();
    text = window_text();
    EXPECT_NE(text.find("Rendering pages in background..."), std::string::npos);

    gated.release();
    wait_for_outcome();
    ASSERT_TRUE(*gated.asked);
    // The job got 150 DPI and PNG, the values at its start, although the window was switched to
    // 300 DPI and PDF while it ran. The slot may be read now because the job filled it before its
    // message was taken.
    EXPECT_EQ((*gated.asked)->dpi, 150u);
    EXPECT_FALSE((*gated.asked)->as_pdf);
    EXPECT_EQ((*gated.asked)->path, "/out/comic.png");
    text = window_text();
    EXPECT_EQ(text.find("Rendering pages in background..."), std::string::npos);
    EXPECT_NE(text.find("Exported pages: 1 (150 DPI)"), std::string::npos) << text;
}

TEST_F(ExportWindow, OutcomeRows) {
    struct Case {
        const char* name;
        ExportMessage outcome;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // "comic.pdf" has an empty parent path, so there is no folder to show and only "Open File"
    // appears. A summary with no files gets neither button.
    const Case cases[] = {
        {"error only",
         std::unexpected(std::string("cannot write /x/out.pdf")),
         {"cannot write /x/out.pdf"},
         {"Exported pages", "Open File", "Show in Folder"}},
        {"summary with a folder",
         ExportSummary{{"/tmp/out/comic.pdf"}, 2, 300},
         {"Exported pages: 2 (300 DPI)", "/tmp/out/comic.pdf", "Open File", "Show in Folder"},
         {}},
        {"summary without a folder",
         ExportSummary{{"comic.pdf"}, 1, 96},
         {"Exported pages: 1 (96 DPI)", "comic.pdf", "Open File"},
         {"Show in Folder"}},
        {"summary without files",
         ExportSummary{{}, 1, 150},
         {"Exported pages: 1 (150 DPI)"},
         {"Open File", "Show in Folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().export_window.export_outcome = c.outcome;
        open_window();
        const std::string text = window_text();
        for (const char* s : c.shown) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        for (const char* s : c.hidden) EXPECT_EQ(text.find(s), std::string::npos) << s << "\n" << text;
    }
}

TEST_F(ExportWindow, OpenButtonsLaunchTheFileAndItsFolder) {
    app().export_window.export_outcome = ExportMessage(ExportSummary{{"/tmp/out/comic.pdf"}, 1, 300});
    open_window();
    // The buttons' row lies above the export row by the gap and one row.
    const ImGuiStyle& style = ImGui::GetStyle();
    ImVec2 open_file = export_button();
    // From the centre of the export row up to the centre of the buttons' row: one frame height,
    // the 10 pixel gap, and an item spacing on either side of that gap. With a frame height of 19
    // and a spacing of 4 that makes 19 + 8 + 10 = 37.
    open_file.y -= ImGui::GetFrameHeight() + 2.0f * style.ItemSpacing.y + 10.0f;
    editor.click(open_file);
    ImVec2 folder = open_file;
    folder.x += ImGui::CalcTextSize("Open File").x + 2.0f * style.FramePadding.x + style.ItemSpacing.x;
    editor.click(folder);
    ASSERT_EQ(editor.host().launched.size(), 2u);
    EXPECT_EQ(editor.host().launched[0], "/tmp/out/comic.pdf");
    // The second button launches the file's parent folder, not the file.
    EXPECT_EQ(editor.host().launched[1], "/tmp/out");
}

TEST_F(ExportWindow, ChineseLabels) {
    // Both flags are set before the window opens, so its very first frame is already laid out in
    // Chinese.
    app().shell.labels_chinese = true;
    app().chinese_ui = true;
    open_window();
    const std::string text = window_text();
    for (const char* s : {"导出格式:", "多页 PDF", "高清 PNG 图片", "清晰度:", "300 DPI（印刷级）",
                          "选择保存路径并导出", "关闭"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace vantrelo
