// Writing a file so that its target never holds half of it: the bytes go to a
// temporary file beside the target, are flushed to the disk and renamed over
// the target only when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <string>

namespace vantrelo {

// The file a save to `target` replaces: `target` itself, or, when it is a
// symbolic link, the file the chain of links ends at (which need not exist
// yet). Replacing that file keeps the links and updates what they show.
std::expected<std::filesystem::path, std::string> resolve_save_target(const std::filesystem::path& target);

class AtomicFile {
  public:
    // Creates the temporary file under a fresh hidden name beside the resolved
    // target, with the permissions of the file it will replace. Fails with the
    // system's text, "Is a directory" among them, before anything is written.
    static std::expected<AtomicFile, std::string> create(const std::filesystem::path& target);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();  // an uncommitted temporary file is closed and removed

    // Appends bytes; the first failure sticks and is reported by every later call.
    std::expected<void, std::string> write(const void* data, std::size_t size);
    std::uint64_t size() const { return size_; }

    // The open stream, for writers that take one; null once closed.
    std::FILE* stream() const { return file_; }
    // Closes the stream, so that a library writing by path can fill the temporary file.
    std::expected<void, std::string> close_stream();
    const std::filesystem::path& temp_path() const { return temp_; }
    // The file that commit replaces (the target with its links followed).
    const std::filesystem::path& destination() const { return destination_; }

    // Flushes the data to the disk, closes and renames over the destination.
    std::expected<void, std::string> commit();

  private:
    AtomicFile(std::filesystem::path destination, std::filesystem::path temp, std::FILE* file)
        : destination_(std::move(destination)), temp_(std::move(temp)), file_(file) {}
    std::expected<void, std::string> fail(std::string text);
    void discard();

    std::filesystem::path destination_;
    std::filesystem::path temp_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::string error_;
    bool pending_ = true;
};

}  // namespace vantrelo
