// A host for editor tests: textures are counted, not uploaded; the file
// dialogs give scripted answers; threads start for real unless told to fail.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/host.h"

namespace vantrelo::testing {

class FakeHost final : public EditorHost {
  public:
    struct Counters {
        int uploaded = 0;
        int alive = 0;
    };

    // Answers given in order; an empty queue answers "cancelled".
    std::deque<DialogAnswer> open_answers;
    std::deque<DialogAnswer> save_answers;
    // What the editor asked for.
    std::vector<FileFilter> open_requests;
    std::vector<std::pair<std::string, FileFilter>> save_requests;
    std::vector<std::filesystem::path> launched;
    bool fail_thread_start = false;
    bool fail_texture_upload = false;

    const Counters& textures() const { return *counters_; }

    std::expected<TextureHandle, std::string> upload_texture(const RgbaImage& image) override;
    DialogAnswer open_file_dialog(const FileFilter& filter) override;
    DialogAnswer save_file_dialog(const std::string& default_name, const FileFilter& filter) override;
    std::expected<std::thread, std::string> start_thread(std::function<void()> work) override;
    std::expected<void, std::string> open_with_system(const std::filesystem::path& path) override;

  private:
    std::shared_ptr<Counters> counters_ = std::make_shared<Counters>();
};

}  // namespace vantrelo::testing
