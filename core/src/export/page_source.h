// Page rasters for an export, rendered one page ahead on a thread of their own
// so that rendering overlaps the compression and writing of the page before.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/raster.h"

namespace vantrelo::export_detail {

using PageRenderFn = std::function<std::expected<Pixmap, std::string>(const ComicPage&, std::uint32_t dpi)>;
// Makes the renderer of one export. Called once, on the thread that renders,
// so that whatever it holds (its fonts) belongs to that thread alone.
using PageRendererFactory = std::function<PageRenderFn()>;

class PageSource {
  public:
    // With `ahead` off no thread is started and each page renders inside next().
    PageSource(const std::vector<ComicPage>& pages, std::uint32_t dpi, PageRendererFactory factory,
               bool ahead = true);
    ~PageSource();  // stops rendering ahead and waits for the thread
    PageSource(const PageSource&) = delete;
    PageSource& operator=(const PageSource&) = delete;

    // The raster of the next page, in page order; after an error, nothing more.
    std::expected<Pixmap, std::string> next();

  private:
    using Result = std::expected<Pixmap, std::string>;
    void run();
    Result render(std::size_t index);

    const std::vector<ComicPage>& pages_;
    const std::uint32_t dpi_;
    PageRendererFactory factory_;
    PageRenderFn render_;
    std::size_t taken_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Result> ready_;  // at most one page waits here
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace vantrelo::export_detail
