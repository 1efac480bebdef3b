/*
 * Measures start-up by comparing the kernel's record of when the process began with the current
 * time, and reads resident memory from /proc. Nothing is read or printed unless the environment
 * switch is on. Figures that cannot be read become -1.
 */
#include "platform/startup_trace.h"

#include <fmt/core.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace vantrelo::platform {

namespace {

// Seconds since boot at which this process started, from /proc/self/stat.
double process_start_seconds() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // The command name stands in parentheses and may itself hold spaces or ')', so fields are
    // counted from the last one; +2 skips it and the space after it.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // Field 22 (starttime) counted from the state field, which is field 3.
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return -1;
    }
    // Clock ticks to seconds: 12345 ticks at 100 per second are 123.45 s.
    return double(std::stoull(field)) / double(sysconf(_SC_CLK_TCK));
}

long resident_kib() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

bool tracing() {
    // The environment is read once, at the first call.
    static const bool on = [] {
        const char* flag = std::getenv("VANTRELO_STARTUP_TRACE");
        return flag && std::string(flag) == "1";
    }();
    return on;
}

double milliseconds_since_start() {
    timespec now{};
    // Counts from boot including suspend, like the kernel's start time, so the two can be
    // subtracted.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double start = process_start_seconds();
    return start < 0 ? -1 : (double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - start) * 1000.0;
}

}  // namespace

void trace_startup_step(const char* step) {
    if (!tracing()) return;
    fmt::print(stderr, "startup: {} after {:.0f} ms, resident {:.1f} MiB\n", step, milliseconds_since_start(),
               double(resident_kib()) / 1024.0);
}

void report_first_frame() {
    trace_startup_step("first frame");
}

}  // namespace vantrelo::platform
