// The editor's host on this machine: OpenGL textures, the toolkit's file
// dialogs, threads and the system launcher.
#pragma once

#include "editor/host.h"

namespace vantrelo::platform {

class NativeHost final : public EditorHost {
  public:
    std::expected<TextureHandle, std::string> upload_texture(const RgbaImage& image) override;
    DialogAnswer open_file_dialog(const FileFilter& filter) override;
    DialogAnswer save_file_dialog(const std::string& default_name, const FileFilter& filter) override;
    std::expected<std::thread, std::string> start_thread(std::function<void()> work) override;
    std::expected<void, std::string> open_with_system(const std::filesystem::path& path) override;
};

}  // namespace vantrelo::platform
