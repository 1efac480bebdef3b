// The export window: format, resolution, the run and its outcome.
#pragma once

#include <cstdint>
#include <optional>

#include "editor/jobs/export_message.h"

namespace vantrelo {

struct ExportWindowState {
    bool show_export_window = false;
    bool export_as_pdf = true;
    std::uint32_t export_dpi = 300;
    // The result of the last finished export.
    std::optional<ExportMessage> export_outcome;
};

struct EditorApp;
void export_window_ui(EditorApp& app);

}  // namespace vantrelo
