// Everything the editor needs from outside its own state: texture upload, the
// native file dialogs, a thread for background work and the system launcher.
// The platform implements it over OpenGL, GTK and the OS; tests with a fake.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "editor/document/file_dialogs.h"
#include "vantrelo/raster.h"

namespace vantrelo {

// An uploaded texture; dropping it releases the texture once the frame that
// may still draw it has been rendered.
class HostTexture {
  public:
    virtual ~HostTexture() = default;
    // What the toolkit's painter takes as the texture id.
    virtual void* id() const = 0;
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
};

using TextureHandle = std::unique_ptr<HostTexture>;

class EditorHost : public FileDialogs {
  public:
    // Straight RGBA, linear filtering, clamped, no mipmaps.
    virtual std::expected<TextureHandle, std::string> upload_texture(const RgbaImage& image) = 0;
    // Starts `work` on a thread of its own; the caller joins it.
    virtual std::expected<std::thread, std::string> start_thread(std::function<void()> work) = 0;
    // Opens a file or folder with the system's default application.
    virtual std::expected<void, std::string> open_with_system(const std::filesystem::path& path) = 0;
};

}  // namespace vantrelo
