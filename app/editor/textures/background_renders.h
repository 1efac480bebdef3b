// Off-screen renders that take too long for a frame (page thumbnails and
// processed photos, seconds for a document of large photos) run on one worker
// thread; the frame takes the finished pictures and uploads them. Photos of
// the page on the canvas come first, then the current page's thumbnail, then
// the other thumbnails (the job's priority). A newer request for the same page or element replaces
// one still waiting.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "editor/host.h"
#include "vantrelo/fonts.h"
#include "vantrelo/model.h"
#include "vantrelo/photo.h"
#include "vantrelo/raster.h"

namespace vantrelo {

using PhotoBuffer = std::shared_ptr<const std::vector<std::uint8_t>>;

struct RenderJob {
    enum class Kind : std::uint8_t { Thumbnail, Photo };
    Kind kind = Kind::Thumbnail;
    Uuid id;                       // the page or the element
    std::uint64_t stamp = 0;       // the page's version, or the photo's stamp
    std::uint64_t generation = 0;  // the caches' generation when asked
    int priority = 0;              // lower runs first
    ComicPage page;                // Thumbnail: a copy (photo bytes are shared, not copied)
    PhotoBuffer bytes;             // Photo
    PhotoAdjustments adjustments;
};

struct RenderResult {
    RenderJob::Kind kind = RenderJob::Kind::Thumbnail;
    Uuid id;
    std::uint64_t stamp = 0;
    std::uint64_t generation = 0;
    std::weak_ptr<const std::vector<std::uint8_t>> bytes;
    std::optional<RgbaImage> image;  // none: the render failed
};

// The photo of one element as the canvas shows it: decoded into a 1024 box,
// shrunk to fit 1200 x 1200, then through the photo pipeline.
std::optional<RgbaImage> render_canvas_photo(const std::vector<std::uint8_t>& bytes,
                                             const PhotoAdjustments& adjustments);

class BackgroundRenders {
  public:
    BackgroundRenders() = default;
    BackgroundRenders(const BackgroundRenders&) = delete;
    BackgroundRenders& operator=(const BackgroundRenders&) = delete;
    ~BackgroundRenders();

    // Queues the job behind those of its priority or a lower one. Without a
    // worker thread (the host could not start one) the job runs at once.
    void request(EditorHost& host, RenderJob job);
    std::vector<RenderResult> take_results();
    // Runs every later job at once on the caller's thread (the scripted
    // screenshot run wants each picture in the frame that asks for it).
    void set_inline(bool on) { inline_ = on; }
    // Jobs waiting, running or finished but not yet taken.
    bool busy() const;
    // Blocks until every queued job is finished (tests and benches).
    void wait_idle() const;

    // Renders started so far, per kind (tests count them).
    int thumbnails_rendered() const { return thumbnails_rendered_; }
    int photos_rendered() const { return photos_rendered_; }

  private:
    void run();
    RenderResult render(const RenderJob& job, const RenderFonts* fonts);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<RenderJob> queue_;
    std::vector<RenderResult> results_;
    bool running_job_ = false;
    bool stop_ = false;
    bool started_ = false;
    bool no_thread_ = false;
    bool inline_ = false;
    // Fonts of the jobs run on the caller's thread; the worker loads its own.
    std::optional<RenderFonts> inline_fonts_;
    std::thread worker_;
    std::atomic<int> thumbnails_rendered_{0};
    std::atomic<int> photos_rendered_{0};
};

}  // namespace vantrelo
