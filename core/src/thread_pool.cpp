/*
 * Splits an index range into chunks and runs them on a shared set of threads, with the caller
 * working alongside. Each call makes one job and queues it once per helper; the threads then claim
 * chunks from an atomic counter until none remain. The caller waits for the last chunk before it
 * returns or rethrows.
 */
#include "thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrelo {
namespace {

// Counts the calling thread, so the pool itself starts at most 7.
constexpr unsigned kMaxWorkers = 8;

// Held by shared_ptr because a helper may dequeue it after the caller has returned. Such a helper
// finds no chunk left and never touches body, which is dangling by then.
struct Job {
    const std::function<void(std::size_t, std::size_t)>* body = nullptr;
    std::size_t count = 0;
    std::size_t chunk = 0;
    std::size_t chunks = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    // The first exception a chunk threw (out of memory, mostly); the chunks
    // after it are skipped and the caller rethrows it once all have ended,
    // since the body's data lives on the caller's stack.
    std::atomic<bool> failed{false};
    std::exception_ptr error;

    // Takes chunks until none are left.
    void work() {
        for (;;) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= chunks) return;
            const std::size_t begin = i * chunk;
            if (!failed.load(std::memory_order_relaxed)) {
                try {
                    (*body)(begin, std::min(count, begin + chunk));
                } catch (...) {
                    std::lock_guard lock(mutex);
                    if (!error) error = std::current_exception();
                    failed.store(true, std::memory_order_relaxed);
                }
            }
            // Skipped chunks count too, or the caller would wait forever. The release half makes
            // the body's writes visible to the caller's acquire load.
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == chunks) {
                // Without the lock the notification could fall between the caller's check and its
                // sleep, and be lost.
                std::lock_guard lock(mutex);
                finished.notify_all();
            }
        }
    }
};

class Pool {
  public:
    static Pool& instance() {
        static Pool pool;
        return pool;
    }

    unsigned workers() const { return unsigned(threads_.size()); }

    void submit(const std::shared_ptr<Job>& job, unsigned helpers) {
        {
            std::lock_guard lock(mutex_);
            for (unsigned i = 0; i < helpers; ++i) queue_.push_back(job);
        }
        if (helpers == 1)
            wake_.notify_one();
        else
            wake_.notify_all();
    }

    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

  private:
    Pool() {
        const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
        // One less than the thread count, as the caller works too: 4 hardware threads give 3
        // workers, and 1 gives none.
        const unsigned n = std::min(kMaxWorkers, hw) - 1;
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { run(); });
    }

    void run() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // Stopping ends a thread only once the queue is empty, so queued jobs are still
                // worked off.
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job->work();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// 0 means no limit; otherwise the caller is included, so 1 runs everything inline.
std::atomic<unsigned> g_limit{0};

}  // namespace

unsigned set_parallel_thread_limit(unsigned limit) {
    return g_limit.exchange(limit);
}

void parallel_for(std::size_t count, std::size_t grain,
                  const std::function<void(std::size_t, std::size_t)>& body) {
    if (count == 0) return;
    grain = std::max<std::size_t>(grain, 1);
    const unsigned limit = g_limit.load(std::memory_order_relaxed);
    Pool& pool = Pool::instance();
    unsigned threads = pool.workers() + 1;
    if (limit != 0) threads = std::min(threads, limit);
    const std::size_t max_chunks = (count + grain - 1) / grain;
    if (threads <= 1 || max_chunks <= 1) {
        body(0, count);
        return;
    }
    auto job = std::make_shared<Job>();
    job->body = &body;
    job->count = count;
    // A few chunks per thread balance uneven rows without much overhead.
    job->chunks = std::min<std::size_t>(max_chunks, std::size_t(threads) * 4);
    job->chunk = (count + job->chunks - 1) / job->chunks;
    // Rounding the chunk size up can leave fewer chunks than planned. For 10 items in 8 chunks the
    // size is 2, so only 5 are needed; the sixth would already begin at the end of the range.
    job->chunks = (count + job->chunk - 1) / job->chunk;
    pool.submit(job, unsigned(std::min<std::size_t>(threads - 1, job->chunks - 1)));
    // Taking part means the job finishes even when every worker is busy elsewhere.
    job->work();
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done.load(std::memory_order_acquire) == job->chunks; });
    if (job->error) std::rethrow_exception(job->error);
}

}  // namespace vantrelo
