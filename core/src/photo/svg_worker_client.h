// SVG documents are drawn in worker processes of our own, never in the
// calling process: librsvg aborts or runs away on some small hostile files.
// A worker is started on first use and kept; a drawing that crashes it, runs
// past the time limit or is refused gives nothing, as an SVG that does not
// parse does, and the next drawing starts a fresh worker.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vantrelo/raster.h"

namespace vantrelo::detail {

enum class SvgWorkerOutcome {
    Drawn,    // the image holds the drawing
    Nothing,  // the document does not draw (or was refused); the worker lives on
    Failed,   // the worker crashed, overran or broke the protocol: it is gone
};

struct SvgWorkerReply {
    SvgWorkerOutcome outcome = SvgWorkerOutcome::Nothing;
    RgbaImage image;
};

// One running worker, used by one thread at a time. The platform supplies
// start(): a child process under POSIX; a job object can bound it on Windows.
class SvgWorkerProcess {
  public:
    static std::expected<std::unique_ptr<SvgWorkerProcess>, std::string> start(
        const std::filesystem::path& executable);

    virtual ~SvgWorkerProcess() = default;

    // Draws into the box (sides within 16..8192). After Failed the process has
    // been killed and reaped; the object is only good for destroying.
    virtual SvgWorkerReply draw(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                std::uint32_t box_height, std::chrono::milliseconds time_limit) = 0;
};

struct SvgWorkerSettings {
    std::filesystem::path executable;
    std::chrono::milliseconds time_limit{5000};
    // Drawings at once; callers beyond it wait for a worker to come free.
    unsigned max_workers = 4;
};

// Workers shared by every thread that draws SVG.
class SvgWorkerPool {
  public:
    explicit SvgWorkerPool(SvgWorkerSettings settings);
    ~SvgWorkerPool();
    SvgWorkerPool(const SvgWorkerPool&) = delete;
    SvgWorkerPool& operator=(const SvgWorkerPool&) = delete;

    std::optional<RgbaImage> draw(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                  std::uint32_t box_height);

    // Processes started so far, for tests.
    std::size_t processes_started() const;

  private:
    std::unique_ptr<SvgWorkerProcess> acquire();
    void release(std::unique_ptr<SvgWorkerProcess> process);

    const SvgWorkerSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<SvgWorkerProcess>> idle_;
    unsigned busy_ = 0;
    std::size_t started_ = 0;
    bool start_failure_reported_ = false;
};

// The worker executable's file name on this platform.
std::string svg_worker_file_name();

// The running program's own file, or an empty path where that is unknown.
std::filesystem::path running_executable();

// The worker: where VANTRELO_SVG_WORKER names it, else beside the running
// program, else in the build tree of this library.
std::filesystem::path find_svg_worker();

// The pool render_svg_to_rgba draws with; never destroyed, so threads still
// drawing at exit are safe (the workers see their socket close and end).
SvgWorkerPool& shared_svg_worker_pool();

// Straight RGBA from premultiplied ARGB32 rows packed width * 4 bytes apart.
RgbaImage rgba_from_argb32_rows(std::span<const std::uint8_t> rows, std::uint32_t width,
                                std::uint32_t height);

// How render_svg_to_rgba draws once its own checks pass, with the box already
// clamped. Benchmarks swap in drawing inside the process to compare; null
// restores the workers. Returns the previous drawer.
using SvgDrawer = std::optional<RgbaImage> (*)(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                               std::uint32_t box_height);
SvgDrawer replace_svg_drawer(SvgDrawer drawer);

}  // namespace vantrelo::detail
