// Polling the export job: its one message goes to the status line and the
// export window; until it arrives, the frame comes back every 80 ms.
#include "editor/jobs/export_job.h"

#include <fmt/core.h>

#include <chrono>

#include "editor/document/commands.h"
#include "editor/editor_app.h"

namespace vantrelo {

void poll_export_job(EditorApp& app, platform::Frame& frame) {
    ExportJobState& job = app.export_job;
    if (!job.export_receiver) return;
    using namespace std::chrono_literals;
    if (job.export_receiver->wait_for(0s) != std::future_status::ready) {
        frame.request_repaint_after(80ms);
        return;
    }
    ExportMessage message = std::unexpected(std::string("Export job ended without a result"));
    try {
        message = job.export_receiver->get();
    } catch (const std::future_error&) {
        // The job ended without sending: its promise was dropped.
    }
    job.export_receiver.reset();
    job.export_running = false;
    if (job.worker.joinable()) job.worker.join();
    if (message) {
        set_status(app, fmt::format("{} {} ({} DPI)", tr(app.chinese_ui, LabelPair{"Exported", "已导出"}),
                                    message->page_count, message->dpi));
    } else if (message.error() == "Export job ended without a result") {
        set_status(app, message.error());
    } else {
        set_status(app, "Export failed: " + message.error());
    }
    app.export_window.export_outcome = std::move(message);
    if (app.shell.close_after_export) frame.close();
}

}  // namespace vantrelo
