// A file written beside its target under a temporary name and renamed into
// place only when complete, so the target never holds a partial file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <string>

namespace vantrelo::export_detail {

// The system's description of the current errno.
std::string system_error_text();

class OutputFile {
  public:
    // Creates the temporary file (a fresh name beside the target) for writing.
    static std::expected<OutputFile, std::string> create(const std::filesystem::path& target);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile();  // an uncommitted file is closed and removed

    // Appends bytes; the first failure sticks and is reported by every later call.
    std::expected<void, std::string> write(const void* data, std::size_t size);
    std::uint64_t size() const { return size_; }

    // Flushes to disk, closes and renames over the target.
    std::expected<void, std::string> commit();

    const std::filesystem::path& temp_path() const { return temp_; }

  private:
    OutputFile(std::filesystem::path target, std::filesystem::path temp, std::FILE* file)
        : target_(std::move(target)), temp_(std::move(temp)), file_(file) {}
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::string error_;
    bool pending_ = true;
};

}  // namespace vantrelo::export_detail
