#include "export/page_source.h"

#include <new>
#include <system_error>

namespace vantrelo::export_detail {

PageSource::PageSource(const std::vector<ComicPage>& pages, std::uint32_t dpi, PageRendererFactory factory,
                       bool ahead)
    : pages_(pages), dpi_(dpi), factory_(std::move(factory)) {
    if (pages_.empty() || !ahead) return;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to spare: render each page when it is asked for.
    }
}

PageSource::~PageSource() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

PageSource::Result PageSource::render(std::size_t index) {
    try {
        if (!render_) render_ = factory_();
        return render_(pages_[index], dpi_);
    } catch (const std::bad_alloc&) {
        return std::unexpected(std::string("Pixmap alloc failed"));
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

void PageSource::run() {
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        {
            // Render one page ahead only: the page in hand plus this one.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || ready_.empty(); });
            if (stop_) return;
        }
        Result result = render(index);
        const bool failed = !result;
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(result));
        }
        changed_.notify_all();
        if (failed) return;
    }
}

std::expected<Pixmap, std::string> PageSource::next() {
    if (taken_ >= pages_.size()) return std::unexpected(std::string("no more pages"));
    const std::size_t index = taken_++;
    if (!worker_.joinable()) return render(index);
    Result result = [this] {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty(); });
        Result front = std::move(ready_.front());
        ready_.pop_front();
        return front;
    }();
    changed_.notify_all();
    if (!result) taken_ = pages_.size();
    return result;
}

}  // namespace vantrelo::export_detail
