// render_svg_to_rgba: the box rules here, the drawing in a worker process
// (photo/svg_worker_client.h), so that a hostile document can neither crash
// nor stall the caller past the worker's time limit.
#include <algorithm>
#include <atomic>

#include "photo/svg_worker_client.h"
#include "vantrelo/photo.h"

namespace vantrelo {
namespace detail {
namespace {

std::atomic<SvgDrawer> replaced_drawer{nullptr};

}  // namespace

SvgDrawer replace_svg_drawer(SvgDrawer drawer) {
    return replaced_drawer.exchange(drawer);
}

}  // namespace detail

std::optional<RgbaImage> render_svg_to_rgba(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                                            std::uint32_t box_height) {
    if (bytes.empty() || bytes.size() > kMaxEncodedBytes) return std::nullopt;
    const std::uint32_t bw = std::clamp(box_width, 16u, kMaxSvgBoxSide);
    const std::uint32_t bh = std::clamp(box_height, 16u, kMaxSvgBoxSide);
    if (const detail::SvgDrawer drawer = detail::replaced_drawer.load()) return drawer(bytes, bw, bh);
    return detail::shared_svg_worker_pool().draw(bytes, bw, bh);
}

}  // namespace vantrelo
