// Start-up figures for measuring: with VANTRELO_STARTUP_TRACE=1 in the
// environment the runner prints the time from process start to the first
// frame and the resident memory at that moment to standard error, and the
// same figures at the steps before it.
#pragma once

namespace vantrelo::platform {

// Prints the time since process start and the resident memory, labelled `step`.
void trace_startup_step(const char* step);
void report_first_frame();

}  // namespace vantrelo::platform
