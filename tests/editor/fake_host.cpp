#include "editor/fake_host.h"

namespace vantrelo::testing {

namespace {

class CountedTexture final : public HostTexture {
  public:
    CountedTexture(std::shared_ptr<FakeHost::Counters> counters, std::uint32_t w, std::uint32_t h,
                   std::uintptr_t id)
        : counters_(std::move(counters)), width_(w), height_(h), id_(id) {
        ++counters_->uploaded;
        ++counters_->alive;
    }
    ~CountedTexture() override { --counters_->alive; }
    void* id() const override { return reinterpret_cast<void*>(id_); }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }

  private:
    std::shared_ptr<FakeHost::Counters> counters_;
    std::uint32_t width_, height_;
    std::uintptr_t id_;
};

DialogAnswer take(std::deque<DialogAnswer>& answers) {
    if (answers.empty()) return std::optional<std::filesystem::path>{};
    DialogAnswer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

std::expected<TextureHandle, std::string> FakeHost::upload_texture(const RgbaImage& image) {
    if (fail_texture_upload) return std::unexpected(std::string("upload refused"));
    if (image.width == 0 || image.height == 0) return std::unexpected(std::string("empty image"));
    // Every texture gets an id of its own, as real ones do (the painter tells them apart by it).
    return std::make_unique<CountedTexture>(counters_, image.width, image.height,
                                            std::uintptr_t(counters_->uploaded + 1));
}

DialogAnswer FakeHost::open_file_dialog(const FileFilter& filter) {
    open_requests.push_back(filter);
    return take(open_answers);
}

DialogAnswer FakeHost::save_file_dialog(const std::string& default_name, const FileFilter& filter) {
    save_requests.emplace_back(default_name, filter);
    return take(save_answers);
}

std::expected<std::thread, std::string> FakeHost::start_thread(std::function<void()> work) {
    if (fail_thread_start) return std::unexpected(std::string("Resource temporarily unavailable"));
    return std::thread(std::move(work));
}

std::expected<void, std::string> FakeHost::open_with_system(const std::filesystem::path& path) {
    launched.push_back(path);
    return {};
}

}  // namespace vantrelo::testing
