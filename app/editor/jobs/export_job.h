// The export job: one thread with its own copy of the document, sending back
// exactly one message. The frame polls it without waiting.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "editor/jobs/export_message.h"

namespace vantrelo {

// What a job calls to write the files; `export_project` unless a test puts another.
using ExportFunction = std::function<ExportMessage(const ComicProject&, const ExportOptions&)>;

struct ExportJobState {
    bool export_running = false;
    // The receiving end of the running job's one message.
    std::optional<std::future<ExportMessage>> export_receiver;
    // Kept so that no job outlives the editor: joined once its message is in,
    // or when the editor goes.
    std::thread worker;
    ExportFunction exporter = export_project;

    ExportJobState() = default;
    ExportJobState(const ExportJobState&) = delete;
    ExportJobState& operator=(const ExportJobState&) = delete;
    ~ExportJobState() {
        if (worker.joinable()) worker.join();
    }
};

// Everything the job's thread owns.
struct ExportJob {
    ComicProject project;
    ExportOptions options;
    std::promise<ExportMessage> sender;
    ExportFunction exporter;
};

// The thread body: runs the export and sends its one message, whatever happens
// (an exception becomes the error text).
void export_job(ExportJob job) noexcept;

struct EditorApp;
namespace platform {
class Frame;
}
// The export button: asks for the output file and, once one is chosen, starts
// the job with a copy of the document. A cancelled dialog changes nothing.
void start_export_job(EditorApp& app);

// Takes the job's message when it has arrived (status line, outcome), else asks
// for another frame in 80 ms.
void poll_export_job(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
