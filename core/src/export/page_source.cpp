#include "export/page_source.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "vantrelo/render.h"

namespace vantrelo::export_detail {

PageSource::PageSource(const std::vector<ComicPage>& pages, std::uint32_t dpi, PageRendererFactory factory,
                       unsigned threads)
    : pages_(pages), dpi_(dpi), factory_(std::move(factory)) {
    const float scale = float(dpi) / 72.0f;
    for (const ComicPage& page : pages_)
        pixels_.push_back(std::uint64_t(page_raster_side(page.width, scale)) *
                          page_raster_side(page.height, scale));
    const std::size_t count = std::min<std::size_t>(threads, pages_.size());
    lookahead_ = count;
    try {
        for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
        // Fewer threads to spare: with none, each page renders when asked for.
    }
    std::lock_guard lock(mutex_);
    lookahead_ = workers_.size();
}

PageSource::~PageSource() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
}

PageSource::Result PageSource::render(PageRenderFn& render, std::size_t index) {
    try {
        if (!render) render = factory_();
        return render(pages_[index], dpi_);
    } catch (const std::bad_alloc&) {
        return std::unexpected(std::string("Pixmap alloc failed"));
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

bool PageSource::may_start(std::size_t index) const {
    if (index >= pages_.size() || index >= taken_ + lookahead_) return false;
    // A page asked for always renders.
    if (index < taken_) return true;
    // Alive meanwhile: the page last handed out (or awaited) and those after
    // it; pages too large to sit beside it wait until it is done with.

    std::uint64_t alive = 0;
    for (std::size_t j = taken_ == 0 ? 0 : taken_ - 1; j <= index; ++j) {
        if (pixels_[j] > kAheadPixels - alive) return false;
        alive += pixels_[j];
    }
    return true;
}

void PageSource::run() {
    PageRenderFn renderer;  // this thread's own, fonts included
    for (;;) {
        std::size_t index;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] {
                return stop_ || failed_ || started_ >= pages_.size() || may_start(started_);
            });
            if (stop_ || failed_ || started_ >= pages_.size()) return;
            index = started_++;
        }
        Result result = render(renderer, index);
        {
            std::lock_guard lock(mutex_);
            if (!result) failed_ = true;
            ready_.emplace(index, std::move(result));
        }
        changed_.notify_all();
    }
}

std::expected<Pixmap, std::string> PageSource::next() {
    std::unique_lock lock(mutex_);
    if (taken_ >= pages_.size()) return std::unexpected(std::string("no more pages"));
    const std::size_t index = taken_++;
    if (workers_.empty()) {
        lock.unlock();
        Result result = render(inline_render_, index);
        if (!result) {
            lock.lock();
            taken_ = pages_.size();
        }
        return result;
    }
    changed_.notify_all();  // a thread may start on the page after the lookahead
    // Pages are started in order and a failure stops only later pages, so
    // the page asked for always arrives.
    changed_.wait(lock, [&] { return ready_.count(index) != 0; });
    auto node = ready_.extract(index);
    Result result = std::move(node.mapped());
    if (!result) taken_ = pages_.size();
    return result;
}

}  // namespace vantrelo::export_detail
