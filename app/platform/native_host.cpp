/*
 * Connects the editor's host interface to the platform code beside it and hands failed uploads,
 * thread starts and opener calls back as error text. An uploaded texture is moved into a wrapper
 * that owns it, so the id stays valid while the handle lives. Uploading needs the OpenGL context
 * current on the calling thread.
 */
#include "platform/native_host.h"

#include <system_error>

#include "platform/launcher.h"
#include "platform/texture.h"

#include "platform/gtk_file_dialogs.h"

namespace vantrelo::platform {

namespace {

class GlTexture final : public HostTexture {
  public:
    explicit GlTexture(Texture texture) : texture_(std::move(texture)) {}
    void* id() const override { return texture_.id(); }
    std::uint32_t width() const override { return texture_.width(); }
    std::uint32_t height() const override { return texture_.height(); }

  private:
    Texture texture_;
};

}  // namespace

std::expected<TextureHandle, std::string> NativeHost::upload_texture(const RgbaImage& image) {
    auto texture = Texture::upload(image);
    if (!texture) return std::unexpected(texture.error());
    return std::make_unique<GlTexture>(std::move(*texture));
}

DialogAnswer NativeHost::open_file_dialog(const FileFilter& filter) {
    return gtk_open_file_dialog(filter);
}

DialogAnswer NativeHost::save_file_dialog(const std::string& default_name, const FileFilter& filter) {
    return gtk_save_file_dialog(default_name, filter);
}

std::expected<std::thread, std::string> NativeHost::start_thread(std::function<void()> work) {
    // The thread constructor throws when the system cannot start another thread. On success the
    // caller must join or detach the result before destroying it.
    try {
        return std::thread(std::move(work));
    } catch (const std::system_error& e) {
        return std::unexpected(std::string(e.what()));
    }
}

std::expected<void, std::string> NativeHost::open_with_system(const std::filesystem::path& path) {
    return open_with_default_application(path);
}

}  // namespace vantrelo::platform
