#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/core.h>

#include "vantrelo/model.h"

namespace vantrelo::platform {

namespace {

// Closes the descriptor on every path out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports the close's own failure, which can carry a late write error.
    int close_now() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

int open_read(const std::filesystem::path& path) {
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

std::string system_error_text(int error) {
    return std::generic_category().message(error);
}

std::expected<std::vector<std::uint8_t>, std::string> read_file_capped(const std::filesystem::path& path,
                                                                       std::uint64_t limit) {
    Fd fd(open_read(path));
    if (!fd.ok()) return std::unexpected(system_error_text(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(system_error_text(errno));
    if (S_ISDIR(st.st_mode)) return std::unexpected(system_error_text(EISDIR));
    const auto too_large = [&] {
        return std::unexpected(fmt::format("File is larger than {} bytes", limit));
    };
    if (S_ISREG(st.st_mode) && std::uint64_t(st.st_size) > limit) return too_large();

    // The size is only a first guess (the file may change while it is read);
    // one byte more lets the first read see the end.
    const std::uint64_t ceiling = limit + 1;
    std::vector<std::uint8_t> bytes(std::size_t(
        std::min<std::uint64_t>(S_ISREG(st.st_mode) ? std::uint64_t(st.st_size) + 1 : 64 * 1024, ceiling)));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(
                std::size_t(std::min<std::uint64_t>(std::max<std::uint64_t>(used * 2, 64 * 1024), ceiling)));
        const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(system_error_text(errno));
        }
        if (n == 0) break;
        used += std::size_t(n);
        if (used > limit) return too_large();
    }
    bytes.resize(used);
    return bytes;
}

std::expected<std::vector<std::uint8_t>, std::string> read_file_head(const std::filesystem::path& path,
                                                                     std::size_t count) {
    Fd fd(open_read(path));
    if (!fd.ok()) return std::unexpected(system_error_text(errno));
    std::vector<std::uint8_t> bytes(count);
    std::size_t used = 0;
    while (used < count) {
        const ssize_t n = ::read(fd.get(), bytes.data() + used, count - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += std::size_t(n);
    }
    bytes.resize(used);
    return bytes;
}

std::expected<std::filesystem::path, std::string> create_temp_beside(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    mode_t mode = 0666;  // narrowed by the umask at creation
    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0;; ++attempt) {
        const std::string suffix = Uuid::new_v4().to_string().substr(0, 8);
        const std::filesystem::path temp =
            folder / ("." + target.filename().string() + "." + suffix + ".tmp");
        int raw;
        do raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        while (raw < 0 && errno == EINTR);
        if (raw < 0) {
            if (errno == EEXIST && attempt < 8) continue;
            return std::unexpected(system_error_text(errno));
        }
        Fd fd(raw);
        if (replacing) (void)::fchmod(fd.get(), existing.st_mode & 07777);
        if (fd.close_now() != 0) {
            const int error = errno;
            std::filesystem::remove(temp);
            return std::unexpected(system_error_text(error));
        }
        return temp;
    }
}

std::expected<void, std::string> flush_file_to_disk(const std::filesystem::path& path) {
    Fd fd(open_read(path));
    if (!fd.ok()) return std::unexpected(system_error_text(errno));
    if (::fsync(fd.get()) != 0) return std::unexpected(system_error_text(errno));
    if (fd.close_now() != 0) return std::unexpected(system_error_text(errno));
    return {};
}

std::expected<void, std::string> replace_file(const std::filesystem::path& from,
                                              const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(system_error_text(errno));
    // Make the rename itself survive a crash; a folder that cannot be synced
    // (some file systems refuse) still holds the complete new file.
    const std::filesystem::path folder = to.has_parent_path() ? to.parent_path() : ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok()) (void)::fsync(dir.get());
    return {};
}

}  // namespace vantrelo::platform
