// What the library and its SVG worker process say to each other over their
// socket: one request (header, then the SVG bytes) answered by one reply
// (header, then premultiplied ARGB32 rows of width * 4 bytes, top first, in the
// machine's own byte order). Both ends are built from the same tree, so the
// layout needs no versioning beyond the magic number.
#pragma once

#include <cstdint>

namespace vantrelo::svg_worker {

inline constexpr std::uint32_t kRequestMagic = 0x56535651;  // "VSVQ"
inline constexpr std::uint32_t kReplyMagic = 0x56535652;    // "VSVR"

// The worker's end of the socket, set up by the library when it starts the worker.
inline constexpr int kSocketFd = 3;

// SVG bytes accepted in one request (the library's own limit on encoded photos).
inline constexpr std::uint64_t kMaxRequestBytes = std::uint64_t(512) << 20;

// Boxes are clamped by the library before they are sent; the worker checks again.
inline constexpr std::uint32_t kMinBoxSide = 16;
inline constexpr std::uint32_t kMaxBoxSide = 8192;

// Address space the worker allows itself: enough for the largest box and
// librsvg's filter buffers, far below what a hostile file would take.
inline constexpr std::uint64_t kAddressSpaceLimit = std::uint64_t(1) << 30;

struct RequestHeader {
    std::uint32_t magic = kRequestMagic;
    std::uint32_t box_width = 0;
    std::uint32_t box_height = 0;
    std::uint32_t reserved = 0;
    std::uint64_t length = 0;  // SVG bytes that follow
};

enum class ReplyStatus : std::uint32_t {
    Drawn = 0,    // width * height pixels follow
    Nothing = 1,  // the SVG does not parse, has no size, or a raster could not be made
    Refused = 2,  // the screening found something the SVG library cannot be trusted with
};

struct ReplyHeader {
    std::uint32_t magic = kReplyMagic;
    ReplyStatus status = ReplyStatus::Nothing;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

}  // namespace vantrelo::svg_worker
