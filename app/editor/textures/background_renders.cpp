/*
 * Runs thumbnail and photo renders away from the frame's thread and hands the finished pictures
 * back through a list. request() puts a job in a queue ordered by priority, run() takes jobs from
 * its front on the worker, and take_results() empties the list of finished ones. The queue, the
 * results and the state flags are shared under one mutex, which is released while a picture is
 * rendered. When no worker can be had, or inline mode is on, request() renders before it returns
 * and delivers through the same list.
 */
#include "editor/textures/background_renders.h"

#include <algorithm>
#include <cmath>

#include "vantrelo/fonts.h"
#include "vantrelo/previews.h"

namespace vantrelo {

std::optional<RgbaImage> render_canvas_photo(const std::vector<std::uint8_t>& bytes,
                                             const PhotoAdjustments& adjustments) {
    std::optional<DecodedImage> decoded = decode_image_bytes(bytes, 1024, 1024);
    if (!decoded || decoded->empty()) return std::nullopt;
    if (decoded->width > 1200 || decoded->height > 1200) *decoded = shrink_to_fit(*decoded, 1200, 1200);
    return process_element_photo(*decoded, adjustments);
}

BackgroundRenders::~BackgroundRenders() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Waiting jobs are dropped, but a render already under way runs to its end before join()
        // returns.
        queue_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BackgroundRenders::request(EditorHost& host, RenderJob job) {
    std::unique_lock lock(mutex_);
    if (!started_ && !no_thread_ && !inline_) {
        auto thread = host.start_thread([this] { run(); });
        if (thread) {
            worker_ = std::move(*thread);
            started_ = true;
        } else {
            no_thread_ = true;
        }
    }
    if (no_thread_ || inline_) {
        if (job.kind == RenderJob::Kind::Thumbnail && !inline_fonts_) inline_fonts_ = load_render_fonts();
        // The job belongs to this call, so rendering needs no lock; the fonts were loaded while it
        // was still held.
        lock.unlock();
        RenderResult result = render(job, inline_fonts_ ? &*inline_fonts_ : nullptr);
        lock.lock();
        results_.push_back(std::move(result));
        return;
    }
    std::erase_if(queue_,
                  [&](const RenderJob& queued) { return queued.kind == job.kind && queued.id == job.id; });
    // Looks for the first strictly greater priority, so equals keep their order of arrival: with
    // 0, 1, 2 waiting, a new 1 goes just before the 2.
    auto it = std::ranges::find_if(queue_, [&](const RenderJob& j) { return j.priority > job.priority; });
    queue_.insert(it, std::move(job));
    lock.unlock();
    // The worker and wait_idle() wait on the same condition, so waking just one thread could miss
    // the worker.
    changed_.notify_all();
}

std::vector<RenderResult> BackgroundRenders::take_results() {
    std::lock_guard lock(mutex_);
    std::vector<RenderResult> out;
    out.swap(results_);
    return out;
}

bool BackgroundRenders::busy() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty() || running_job_ || !results_.empty();
}

void BackgroundRenders::wait_idle() const {
    std::unique_lock lock(mutex_);
    // Results not yet taken don't count here, so busy() can still be true afterwards.
    changed_.wait(lock, [&] { return stop_ || (queue_.empty() && !running_job_); });
}

RenderResult BackgroundRenders::render(const RenderJob& job, const RenderFonts* fonts) {
    RenderResult result{job.kind, job.id, job.stamp, job.generation, job.bytes, std::nullopt};
    try {
        if (job.kind == RenderJob::Kind::Thumbnail) {
            ++thumbnails_rendered_;
            if (fonts) result.image = render_page_thumbnail(job.page, 128, *fonts);
        } else {
            ++photos_rendered_;
            if (job.bytes) result.image = render_canvas_photo(*job.bytes, job.adjustments);
        }
    } catch (const std::exception&) {
        // Out of memory: the picture is simply missing.
        result.image.reset();
    }
    return result;
}

void BackgroundRenders::run() {
    // FreeType faces belong to one thread: this worker loads its own.
    std::optional<RenderFonts> fonts;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        RenderJob job = std::move(queue_.front());
        queue_.pop_front();
        running_job_ = true;
        lock.unlock();
        if (job.kind == RenderJob::Kind::Thumbnail && !fonts) fonts = load_render_fonts();
        RenderResult result = render(job, fonts ? &*fonts : nullptr);
        job = RenderJob{};  // the page copy goes before the lock is taken again
        lock.lock();
        // Cleared under the same lock that adds the result, so busy() can't see a moment with
        // neither a running job nor its result.
        running_job_ = false;
        results_.push_back(std::move(result));
        changed_.notify_all();
    }
}

}  // namespace vantrelo
