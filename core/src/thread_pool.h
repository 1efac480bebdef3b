// A small pool of worker threads shared by the whole library, for splitting
// pixel work by rows. Every job writes disjoint rows, so results never depend
// on how many threads ran it.
#pragma once

#include <cstddef>
#include <functional>

namespace vantrelo {

// Runs body(begin, end) over [0, count) in chunks of at least `grain` items,
// on the calling thread and the pool's workers, and returns when all are done.
// Safe to call from several threads at once and from inside a body. When a
// chunk throws, the chunks not yet started are skipped, and the first
// exception is rethrown here once every running chunk has ended.
void parallel_for(std::size_t count, std::size_t grain,
                  const std::function<void(std::size_t, std::size_t)>& body);

// Caps the threads parallel_for uses (1 = the calling thread only); 0 restores
// the default. Returns the previous cap. Meant for tests and benchmarks.
unsigned set_parallel_thread_limit(unsigned limit);

}  // namespace vantrelo
