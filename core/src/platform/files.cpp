#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/core.h>

#include "vantrelo/model.h"

namespace vantrelo::platform {

namespace {

#ifdef _WIN32
using FileStat = struct _stat64;
using ReadCount = int;
int sys_close(int fd) {
    return ::_close(fd);
}
int sys_fstat(int fd, FileStat* st) {
    return ::_fstat64(fd, st);
}
ReadCount sys_read(int fd, void* buf, std::size_t n) {
    return ::_read(fd, buf, unsigned(std::min<std::size_t>(n, 1u << 30)));
}
bool is_dir(const FileStat& st) {
    return (st.st_mode & _S_IFMT) == _S_IFDIR;
}
bool is_regular(const FileStat& st) {
    return (st.st_mode & _S_IFMT) == _S_IFREG;
}
int open_read(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
}
#else
using FileStat = struct stat;
using ReadCount = ssize_t;
int sys_close(int fd) {
    return ::close(fd);
}
int sys_fstat(int fd, FileStat* st) {
    return ::fstat(fd, st);
}
ReadCount sys_read(int fd, void* buf, std::size_t n) {
    return ::read(fd, buf, n);
}
bool is_dir(const FileStat& st) {
    return S_ISDIR(st.st_mode);
}
bool is_regular(const FileStat& st) {
    return S_ISREG(st.st_mode);
}
int open_read(const std::filesystem::path& path) {
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}
#endif

// Closes the descriptor on every path out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) sys_close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports the close's own failure, which can carry a late write error.
    int close_now() {
        const int rc = sys_close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

}  // namespace

std::string system_error_text(int error) {
    return std::generic_category().message(error);
}

std::expected<std::vector<std::uint8_t>, std::string> read_file_capped(const std::filesystem::path& path,
                                                                       std::uint64_t limit) {
    Fd fd(open_read(path));
    if (!fd.ok()) return std::unexpected(system_error_text(errno));
    FileStat st{};
    if (sys_fstat(fd.get(), &st) != 0) return std::unexpected(system_error_text(errno));
    if (is_dir(st)) return std::unexpected(system_error_text(EISDIR));
    const auto too_large = [&] {
        return std::unexpected(fmt::format("File is larger than {} bytes", limit));
    };
    if (is_regular(st) && std::uint64_t(st.st_size) > limit) return too_large();

    // The size is only a first guess (the file may change while it is read);
    // one byte more lets the first read see the end.
    const std::uint64_t ceiling = limit + 1;
    std::vector<std::uint8_t> bytes(std::size_t(
        std::min<std::uint64_t>(is_regular(st) ? std::uint64_t(st.st_size) + 1 : 64 * 1024, ceiling)));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(
                std::size_t(std::min<std::uint64_t>(std::max<std::uint64_t>(used * 2, 64 * 1024), ceiling)));
        const ReadCount n = sys_read(fd.get(), bytes.data() + used, bytes.size() - used);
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
        const ReadCount n = sys_read(fd.get(), bytes.data() + used, count - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += std::size_t(n);
    }
    bytes.resize(used);
    return bytes;
}

std::expected<std::filesystem::path, std::string> create_temp_beside(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
#ifndef _WIN32
    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
#endif
    for (int attempt = 0;; ++attempt) {
        const std::string suffix = Uuid::new_v4().to_string().substr(0, 8);
        std::filesystem::path name = ".";
        name += target.filename();
        name += "." + suffix + ".tmp";
        const std::filesystem::path temp = folder / name;
#ifdef _WIN32
        const int raw =
            ::_wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        int raw;
        do
            raw =
                ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // narrowed by the umask
        while (raw < 0 && errno == EINTR);
#endif
        if (raw < 0) {
            if (errno == EEXIST && attempt < 8) continue;
            return std::unexpected(system_error_text(errno));
        }
        Fd fd(raw);
#ifndef _WIN32
        if (replacing) (void)::fchmod(fd.get(), existing.st_mode & 07777);
#endif
        if (fd.close_now() != 0) {
            const int error = errno;
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return std::unexpected(system_error_text(error));
        }
        return temp;
    }
}

std::expected<void, std::string> flush_file_to_disk(const std::filesystem::path& path) {
#ifdef _WIN32
    // Flushing needs a handle with write access there.
    Fd fd(::_wopen(path.c_str(), _O_RDWR | _O_BINARY));
    if (!fd.ok()) return std::unexpected(system_error_text(errno));
    if (::_commit(fd.get()) != 0) return std::unexpected(system_error_text(errno));
#else
    Fd fd(open_read(path));
    if (!fd.ok()) return std::unexpected(system_error_text(errno));
    if (::fsync(fd.get()) != 0) return std::unexpected(system_error_text(errno));
#endif
    if (fd.close_now() != 0) return std::unexpected(system_error_text(errno));
    return {};
}

std::expected<void, std::string> replace_file(const std::filesystem::path& from,
                                              const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);  // replaces the target in one step on both systems
    if (ec) return std::unexpected(ec.message());
#ifndef _WIN32
    // Make the rename itself survive a crash; a folder that cannot be synced
    // (some file systems refuse) still holds the complete new file.
    const std::filesystem::path folder = to.has_parent_path() ? to.parent_path() : ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok()) (void)::fsync(dir.get());
#endif
    return {};
}

}  // namespace vantrelo::platform
