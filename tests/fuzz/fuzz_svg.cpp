// Any bytes through the screening that guards librsvg (in this process, so the
// fuzzer sees its branches) and then through the SVG worker, whose replies
// must keep the box rules whatever the worker met.
#include <cstddef>
#include <cstdint>
#include <span>

#include "svg_screening.h"
#include "vantrelo/photo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)vantrelo::svg_worker::screen_svg(bytes);
    const std::uint32_t box_width = 16 + std::uint32_t(size % 7) * 16,
                        box_height = 16 + std::uint32_t(size % 5) * 16;
    const auto image = vantrelo::render_svg_to_rgba(bytes, box_width, box_height);
    if (!image) return 0;
    if (image->width == 0 || image->height == 0 || image->width > box_width || image->height > box_height ||
        image->pixels.size() != std::size_t(image->width) * image->height * 4)
        __builtin_trap();
    return 0;
}
