// The platform-neutral half of the SVG workers: finding the executable and
// sharing a few processes between the threads that draw.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "photo/svg_worker_client.h"

namespace vantrelo::detail {

// The build installs nothing through this name; find_svg_worker joins it to the running program's
// folder, so it has to match the worker binary's real file name.
std::string svg_worker_file_name() {
#if defined(_WIN32)
    return "vantrelo-svg-worker.exe";
#else
    return "vantrelo-svg-worker";
#endif
}

std::filesystem::path find_svg_worker() {
    // A named path is returned without a look at the disk, so a wrong one only shows when a worker
    // is started. An empty value counts as unset.
    if (const char* named = std::getenv("VANTRELO_SVG_WORKER"); named && *named) return named;
    std::error_code ec;
    if (const auto self = running_executable(); !self.empty()) {
        const auto beside = self.parent_path() / svg_worker_file_name();
        if (std::filesystem::is_regular_file(beside, ec)) return beside;
    }
    return VANTRELO_SVG_WORKER_BUILD_PATH;
}

SvgWorkerPool::SvgWorkerPool(SvgWorkerSettings settings) : settings_(std::move(settings)) {}

SvgWorkerPool::~SvgWorkerPool() = default;

std::size_t SvgWorkerPool::processes_started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::unique_ptr<SvgWorkerProcess> SvgWorkerPool::acquire() {
    std::unique_lock lock(mutex_);
    // A new process is started only when none is idle, so busy and idle workers together stay
    // within max_workers.
    freed_.wait(lock, [&] { return !idle_.empty() || busy_ < settings_.max_workers; });
    // The slot is claimed before the lock is dropped; otherwise, with a limit of 4 and 3 busy, two
    // threads could both start a fifth and fourth worker.
    ++busy_;
    if (!idle_.empty()) {
        auto process = std::move(idle_.back());
        idle_.pop_back();
        return process;
    }
    ++started_;
    lock.unlock();
    // Started outside the lock: a slow start keeps no other thread waiting.
    auto started = SvgWorkerProcess::start(settings_.executable);
    if (started) return std::move(*started);
    // The lock is taken again for the flag, which keeps the message to one per pool. The slot
    // stays claimed although null is returned.
    lock.lock();
    if (!start_failure_reported_) {
        start_failure_reported_ = true;
        std::fprintf(stderr, "SVG art is not drawn: %s\n", started.error().c_str());
    }
    return nullptr;
}

// Pairs with each acquire, also one that gave null: the slot is freed and only a live worker goes
// back to the idle list.
void SvgWorkerPool::release(std::unique_ptr<SvgWorkerProcess> process) {
    {
        std::lock_guard lock(mutex_);
        --busy_;
        if (process) idle_.push_back(std::move(process));
    }
    freed_.notify_one();
}

std::optional<RgbaImage> SvgWorkerPool::draw(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                             std::uint32_t box_height) {
    std::unique_ptr<SvgWorkerProcess> process = acquire();
    if (!process) {
        release(nullptr);
        return std::nullopt;
    }
    SvgWorkerReply reply = process->draw(bytes, box_width, box_height, settings_.time_limit);
    // Destroyed before release, so the pool never hands out a dead worker.
    if (reply.outcome == SvgWorkerOutcome::Failed) process.reset();  // the next drawing starts another
    release(std::move(process));
    if (reply.outcome != SvgWorkerOutcome::Drawn) return std::nullopt;
    return std::move(reply.image);
}

SvgWorkerPool& shared_svg_worker_pool() {
    static SvgWorkerPool* const pool = [] {
        SvgWorkerSettings settings;
        settings.executable = find_svg_worker();
        // hardware_concurrency may return 0 when unknown, and a limit of 0 would leave acquire
        // waiting for ever; 0 becomes 1, and 16 becomes 4.
        settings.max_workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        return new SvgWorkerPool(std::move(settings));
    }();
    return *pool;
}

// The rows must hold at least width * height * 4 bytes.
RgbaImage rgba_from_argb32_rows(std::span<const std::uint8_t> rows, std::uint32_t width,
                                std::uint32_t height) {
    RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    const std::size_t row_bytes = std::size_t(width) * 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        unpremultiply_row(rows.data() + y * row_bytes, width, image.pixels.data() + y * row_bytes);
    }
    return image;
}

}  // namespace vantrelo::detail
