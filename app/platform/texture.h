// A GPU texture made from straight RGBA pixels: linear filtering, clamped to
// the edge, no mipmaps. Owned: deleting the object deletes the texture once
// the frame being built has been rendered, since its draw data may still use it.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "vantrelo/raster.h"

namespace vantrelo::platform {

class Texture {
  public:
    // Fails for an empty image, a pixel buffer shorter than 4 x width x height,
    // or a side beyond what the OpenGL driver allows.
    static std::expected<Texture, std::string> upload(const RgbaImage& image);

    Texture() = default;
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // What the toolkit's painter takes as the texture id.
    void* id() const { return reinterpret_cast<void*>(std::uintptr_t(name_)); }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    explicit operator bool() const { return name_ != 0; }

  private:
    std::uint32_t name_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

// Deletes the textures dropped since the last call; the runner calls it after
// each frame's draw data has been rendered.
void delete_released_textures();

}  // namespace vantrelo::platform
