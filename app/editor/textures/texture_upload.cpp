/*
 * Prepares a rendered RGBA picture for linear filtering and hands it to the host. Colour is first
 * spread into the transparent texels bordering visible ones, then the same buffer is uploaded; a
 * refusal drops the host's error and comes back as an empty optional.
 */
#include "editor/textures/texture_upload.h"

#include <algorithm>

namespace vantrelo {

void bleed_into_transparent_texels(RgbaImage& image) {
    const std::uint32_t w = image.width, h = image.height;
    // A zero side must leave here, since h - 1 and w - 1 below would wrap around to huge unsigned
    // limits.
    if (w == 0 || h == 0 || image.pixels.size() < std::size_t(w) * h * 4) return;
    // Only transparent texels are written and only visible ones read, so one buffer serves.
    std::uint8_t* source = image.pixels.data();
    auto at = [&](std::uint32_t x, std::uint32_t y) { return (std::size_t(y) * w + x) * 4; };
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::size_t i = at(x, y);
            if (source[i + 3] != 0) continue;
            std::uint32_t r = 0, g = 0, b = 0, n = 0;
            for (std::uint32_t ny = y > 0 ? y - 1 : 0; ny <= std::min(y + 1, h - 1); ++ny) {
                for (std::uint32_t nx = x > 0 ? x - 1 : 0; nx <= std::min(x + 1, w - 1); ++nx) {
                    const std::size_t j = at(nx, ny);
                    if (source[j + 3] == 0) continue;
                    r += source[j];
                    g += source[j + 1];
                    b += source[j + 2];
                    ++n;
                }
            }
            if (n == 0) continue;
            // The mean rounds down: neighbours of 10 and 13 give 23 / 2 = 11. Alpha stays
            // unwritten, so a filled texel never feeds its neighbours and colour spreads one texel
            // only.
            source[i] = std::uint8_t(r / n);
            source[i + 1] = std::uint8_t(g / n);
            source[i + 2] = std::uint8_t(b / n);
        }
    }
}

std::optional<TextureHandle> upload_picture(EditorHost& host, RgbaImage image) {
    bleed_into_transparent_texels(image);
    auto texture = host.upload_texture(image);
    if (!texture) return std::nullopt;
    return std::move(*texture);
}

}  // namespace vantrelo
