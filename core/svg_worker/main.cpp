// The SVG worker process: draws the documents its parent sends over the socket
// on descriptor 3, one at a time, until the parent closes its end. It runs
// under a limit on its address space, so a document that makes librsvg
// allocate without bound ends here, not in the editor or the export; the
// parent bounds the time of each drawing and kills the worker past it.
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "svg_drawing.h"
#include "svg_screening.h"
#include "svg_worker_protocol.h"

#if defined(__SANITIZE_ADDRESS__)
#define VANTRELO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTRELO_ASAN 1
#endif
#endif

#if defined(VANTRELO_ASAN)
// The sanitizer reserves terabytes of address space before main, so no
// RLIMIT_AS can be set; its own allocator limits stand in for it.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024:hard_rss_limit_mb=2048";
}
#endif

namespace {

using namespace vantrelo::svg_worker;

bool read_all(void* data, std::size_t size) {
    auto* p = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = recv(kSocketFd, p, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool write_all(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = send(kSocketFd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

void limit_self() {
#if !defined(VANTRELO_ASAN)
    const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
    setrlimit(RLIMIT_AS, &limit);
#endif
#if defined(__GLIBC__)
    // Each thread's malloc arena reserves 64 MiB of address space; librsvg's
    // filter threads would spend the limit on reservations alone.
    mallopt(M_ARENA_MAX, 2);
#endif
    setenv("RAYON_NUM_THREADS", "4", 0);
#if defined(__linux__)
    // Nothing the parent left open (by mistake) stays reachable from here.
    close_range(kSocketFd + 1, ~0u, 0);
#endif
}

#if defined(VANTRELO_SVG_WORKER_FAULTS)
// Only in the test build of the worker: requests that make it misbehave,
// named anywhere in them (so an SVG can carry one). True when answered here.
bool act_on_fault(std::string_view request) {
    if (request.find("fault:crash") != std::string_view::npos) std::abort();
    if (request.find("fault:exit") != std::string_view::npos) _exit(0);
    if (request.find("fault:hang") != std::string_view::npos) {
        for (;;) pause();
    }
    if (request.find("fault:oversized") != std::string_view::npos) {
        const ReplyHeader reply{kReplyMagic, ReplyStatus::Drawn, 100000, 100000};
        write_all(&reply, sizeof reply);
        for (;;) pause();
    }
    if (request.find("fault:allocate") != std::string_view::npos) {
        // Far past the address-space limit: must fail, not succeed.
        void* big = std::malloc(std::size_t(4) << 30);
        const ReplyHeader reply{kReplyMagic, big ? ReplyStatus::Drawn : ReplyStatus::Nothing, 1, 1};
        write_all(&reply, sizeof reply);
        if (big) write_all(big, 4);
        return true;
    }
    return false;
}
#endif

bool reply(ReplyStatus status) {
    const ReplyHeader header{kReplyMagic, status, 0, 0};
    return write_all(&header, sizeof header);
}

bool serve_one() {
    RequestHeader request;
    if (!read_all(&request, sizeof request)) return false;
    if (request.magic != kRequestMagic || request.length > kMaxRequestBytes ||
        request.box_width < kMinBoxSide || request.box_width > kMaxBoxSide ||
        request.box_height < kMinBoxSide || request.box_height > kMaxBoxSide)
        return false;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(request.length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!read_all(bytes.data(), bytes.size())) return false;
#if defined(VANTRELO_SVG_WORKER_FAULTS)
    if (act_on_fault(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return true;
#endif
    if (!screen_svg(bytes)) return reply(ReplyStatus::Refused);
    const auto raster = draw_svg(bytes, request.box_width, request.box_height);
    if (!raster) return reply(ReplyStatus::Nothing);
    const ReplyHeader header{kReplyMagic, ReplyStatus::Drawn, raster->width, raster->height};
    if (!write_all(&header, sizeof header)) return false;
    const std::size_t row_bytes = std::size_t(raster->width) * 4;
    if (raster->stride() == row_bytes) return write_all(raster->row(0), row_bytes * raster->height);
    for (std::uint32_t y = 0; y < raster->height; ++y) {
        if (!write_all(raster->row(y), row_bytes)) return false;
    }
    return true;
}

}  // namespace

int main() {
    limit_self();
    while (serve_one()) {
    }
    // No exit handlers: nothing is buffered, and the parent is gone or confused.
    _exit(0);
}
