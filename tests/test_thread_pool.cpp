#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "thread_pool.h"

using namespace vantrelo;

// A chunk that throws (out of memory, say) must not end the program, and the
// call must not return while other chunks still run on data it owns.
TEST(ThreadPool, ThrowingChunkIsRethrownAfterEveryRunningChunkEnded) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> running{0};
        bool caught = false;
        try {
            parallel_for(64, 1, [&](std::size_t begin, std::size_t) {
                running.fetch_add(1);
                if (begin == 0) {
                    running.fetch_sub(1);
                    throw std::bad_alloc();
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                running.fetch_sub(1);
            });
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        EXPECT_TRUE(caught);
        EXPECT_EQ(running.load(), 0) << "a chunk was still running when the call returned";
    }
}

TEST(ThreadPool, EveryItemOnceWithoutFailures) {
    std::vector<std::atomic<int>> seen(1000);
    parallel_for(seen.size(), 7, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) seen[i].fetch_add(1);
    });
    for (const auto& s : seen) EXPECT_EQ(s.load(), 1);
}
