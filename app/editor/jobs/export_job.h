// The export job: one thread with its own copy of the document, sending back
// exactly one message. The frame polls it without waiting.
#pragma once

#include <future>
#include <optional>
#include <thread>

#include "editor/jobs/export_message.h"

namespace vantrelo {

struct ExportJobState {
    bool export_running = false;
    // The receiving end of the running job's one message.
    std::optional<std::future<ExportMessage>> export_receiver;
    // Kept so that no job outlives the editor: joined once its message is in,
    // or when the editor goes.
    std::thread worker;

    ExportJobState() = default;
    ExportJobState(const ExportJobState&) = delete;
    ExportJobState& operator=(const ExportJobState&) = delete;
    ~ExportJobState() {
        if (worker.joinable()) worker.join();
    }
};

struct EditorApp;
namespace platform {
class Frame;
}
// Takes the job's message when it has arrived (status line, outcome), else asks
// for another frame in 80 ms.
void poll_export_job(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
