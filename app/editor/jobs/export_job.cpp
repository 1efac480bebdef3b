// The export job: started from the export window with a copy of the document,
// run on a thread of its own, and polled every frame; its one message goes to
// the status line and the export window.
#include "editor/jobs/export_job.h"

#include <fmt/core.h>

#include <chrono>
#include <exception>
#include <memory>
#include <utility>

#include "editor/document/commands.h"
#include "editor/editor_app.h"

namespace vantrelo {

namespace {

constexpr const char* kEndedWithoutResult = "Export job ended without a result";

void report_failure(EditorApp& app, const std::string& reason) {
    set_status(app, "Export failed: " + reason);
}

}  // namespace

void export_job(ExportJob job) noexcept {
    ExportMessage result = std::unexpected(std::string());
    try {
        result = job.exporter(job.project, job.options);
    } catch (const std::exception& e) {
        result = std::unexpected(std::string(e.what()));
    } catch (...) {
        result = std::unexpected(std::string("unexpected error"));
    }
    // The copy goes before the message, so the editor's join after it is short.
    job.project = ComicProject{};
    try {
        job.sender.set_value(std::move(result));
    } catch (const std::future_error&) {
        // Nobody can receive it any more: the editor has gone.
    }
}

void start_export_job(EditorApp& app) {
    ExportJobState& state = app.export_job;
    ExportWindowState& window = app.export_window;
    if (state.export_running) return;

    const std::string ext = window.export_as_pdf ? "pdf" : "png";
    const std::string default_name = fmt::format("{}.{}", export_file_stem(app.document.project.title), ext);
    const FileFilter filter{window.export_as_pdf ? "PDF" : "PNG", {ext}};
    DialogAnswer answer = app.host.save_file_dialog(default_name, filter);
    if (!answer) {
        report_failure(app, answer.error());
        return;
    }
    if (!*answer) return;  // cancelled: the previous outcome stays on show

    ExportJob job;
    job.project = app.document.project;
    job.options.path = std::move(**answer);
    job.options.dpi = window.export_dpi;
    job.options.as_pdf = window.export_as_pdf;
    job.exporter = state.exporter;
    std::future<ExportMessage> receiver = job.sender.get_future();

    window.export_outcome.reset();
    state.export_running = true;
    state.export_receiver = std::move(receiver);
    // A finished job was joined when its message came in; this one only guards
    // against replacing a thread that is still joinable.
    if (state.worker.joinable()) state.worker.join();

    // The thread body must be copyable for the host; the job moves in once.
    auto shared_job = std::make_shared<ExportJob>(std::move(job));
    std::expected<std::thread, std::string> thread =
        app.host.start_thread([shared_job] { export_job(std::move(*shared_job)); });
    if (!thread) {
        state.export_running = false;
        state.export_receiver.reset();
        window.export_outcome = std::unexpected(thread.error());
        report_failure(app, thread.error());
        return;
    }
    state.worker = std::move(*thread);
}

void poll_export_job(EditorApp& app, platform::Frame& frame) {
    ExportJobState& job = app.export_job;
    if (!job.export_receiver) return;
    using namespace std::chrono_literals;
    if (job.export_receiver->wait_for(0s) != std::future_status::ready) {
        frame.request_repaint_after(80ms);
        return;
    }
    std::optional<ExportMessage> message;
    try {
        message = job.export_receiver->get();
    } catch (const std::future_error&) {
        // The job ended without sending: its promise was dropped.
    }
    job.export_receiver.reset();
    job.export_running = false;
    if (job.worker.joinable()) job.worker.join();
    if (!message) {
        set_status(app, std::string(kEndedWithoutResult));
        message = std::unexpected(std::string(kEndedWithoutResult));
    } else if (*message) {
        set_status(app, fmt::format("{} {} ({} DPI)", tr(app.chinese_ui, LabelPair{"Exported", "已导出"}),
                                    (*message)->page_count, (*message)->dpi));
    } else {
        report_failure(app, message->error());
    }
    app.export_window.export_outcome = std::move(*message);
    if (app.shell.close_after_export) frame.close();
}

}  // namespace vantrelo
