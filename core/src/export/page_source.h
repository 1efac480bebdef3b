// Page rasters for an export, rendered ahead on threads of their own so that
// rendering overlaps the compression and writing of the page before. Pages
// come out in page order whatever order the threads finish in.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vantrelo/model.h"
#include "vantrelo/raster.h"

namespace vantrelo::export_detail {

using PageRenderFn = std::function<std::expected<Pixmap, std::string>(const ComicPage&, std::uint32_t dpi)>;
// Makes the renderer of one rendering thread. Called once on each thread that
// renders, so that whatever it holds (its fonts) belongs to that thread alone.
using PageRendererFactory = std::function<PageRenderFn()>;

// Threads that render ahead, each with its own fonts. A page renders ahead
// only while its raster and those alive beside it (the page being written
// and any rendered before it) stay within kAheadPixels; otherwise it waits
// until it is asked for, so large pages render one at a time.
inline constexpr unsigned kRenderThreads = 2;
inline constexpr std::uint64_t kAheadPixels = std::uint64_t(1) << 26;

class PageSource {
  public:
    // With `threads` 0 nothing renders ahead: each page renders inside next().
    PageSource(const std::vector<ComicPage>& pages, std::uint32_t dpi, PageRendererFactory factory,
               unsigned threads = kRenderThreads);
    ~PageSource();  // stops rendering ahead and waits for the threads
    PageSource(const PageSource&) = delete;
    PageSource& operator=(const PageSource&) = delete;

    // The raster of the next page, in page order; after an error, nothing more.
    std::expected<Pixmap, std::string> next();

  private:
    using Result = std::expected<Pixmap, std::string>;
    void run();
    Result render(PageRenderFn& render, std::size_t index);
    bool may_start(std::size_t index) const;  // under the lock

    const std::vector<ComicPage>& pages_;
    const std::uint32_t dpi_;
    PageRendererFactory factory_;
    PageRenderFn inline_render_;         // used only when no thread renders ahead
    std::vector<std::uint64_t> pixels_;  // raster size of each page

    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t taken_ = 0;      // pages handed out by next()
    std::size_t started_ = 0;    // pages a thread has begun to render
    std::size_t lookahead_ = 0;  // pages rendered beyond the last one taken
    std::map<std::size_t, Result> ready_;
    bool failed_ = false;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace vantrelo::export_detail
