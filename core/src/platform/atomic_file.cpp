#include "vantrelo/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "vantrelo/model.h"

namespace vantrelo {

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows before giving up.
constexpr int kMaxLinkHops = 40;

std::string errno_text() {
    return errno != 0 ? platform::system_error_text(errno) : std::string("write failed");
}

// A new file of the given name, for writing only; null with errno set when it exists or cannot be made.
std::FILE* create_new_file(const fs::path& path, [[maybe_unused]] const fs::path& replacing) {
#ifdef _WIN32
    int fd;
    do fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    std::FILE* f = ::_fdopen(fd, "wb");
    if (!f) {
        const int saved = errno;
        ::_close(fd);
        errno = saved;
    }
    return f;
#else
    int fd;
    do fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // narrowed by the umask
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    // The new file takes the permissions of the one it replaces.
    struct stat existing {};
    if (::stat(replacing.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        (void)::fchmod(fd, existing.st_mode & 07777);
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return f;
#endif
}

int sync_stream(std::FILE* f) {
#ifdef _WIN32
    return ::_commit(::_fileno(f));
#else
    return ::fsync(::fileno(f));
#endif
}

// Forces a file written by someone else (by its path) to the disk.
std::expected<void, std::string> sync_path(const fs::path& path) {
#ifdef _WIN32
    // Flushing needs a handle with write access there.
    const int fd = ::_wopen(path.c_str(), _O_RDWR | _O_BINARY);
    if (fd < 0) return std::unexpected(platform::system_error_text(errno));
    const bool synced = ::_commit(fd) == 0;
    const int error = errno;
    if (::_close(fd) != 0 || !synced)
        return std::unexpected(platform::system_error_text(synced ? errno : error));
#else
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::unexpected(platform::system_error_text(errno));
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !synced)
        return std::unexpected(platform::system_error_text(synced ? errno : error));
#endif
    return {};
}

// Makes the rename itself survive a crash; a folder that cannot be synced
// (some file systems refuse) still holds the complete new file.
void sync_folder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
#endif
}

}  // namespace

std::expected<fs::path, std::string> resolve_save_target(const fs::path& target) {
    fs::path path = target;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (fs::symlink_status(path, ec).type() != fs::file_type::symlink) return path;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return std::unexpected(ec.message());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::unexpected(platform::system_error_text(ELOOP));
}

std::expected<AtomicFile, std::string> AtomicFile::create(const fs::path& target) {
    auto destination = resolve_save_target(target);
    if (!destination) return std::unexpected(std::move(destination.error()));
    std::error_code ec;
    if (fs::is_directory(*destination, ec)) return std::unexpected(platform::system_error_text(EISDIR));

    const fs::path folder = destination->has_parent_path() ? destination->parent_path() : fs::path(".");
    for (int attempt = 0;; ++attempt) {
        // A random hidden name: two writers never share a temporary file, and
        // a stale one left by a crash is never mistaken for ours.
        fs::path name = ".";
        name += destination->filename();
        name += "." + Uuid::new_v4().to_string().substr(0, 8) + ".tmp";
        fs::path temp = folder / name;
        errno = 0;
        std::FILE* file = create_new_file(temp, *destination);
        if (!file) {
            if (errno == EEXIST && attempt < 8) continue;
            return std::unexpected(platform::system_error_text(errno));
        }
        std::setvbuf(file, nullptr, _IOFBF, std::size_t(1) << 18);
        return AtomicFile(std::move(*destination), std::move(temp), file);
    }
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : destination_(std::move(other.destination_)),
      temp_(std::move(other.temp_)),
      file_(std::exchange(other.file_, nullptr)),
      size_(other.size_),
      error_(std::move(other.error_)),
      pending_(std::exchange(other.pending_, false)) {}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (file_) std::fclose(std::exchange(file_, nullptr));
    if (pending_) {
        pending_ = false;
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
}

std::expected<void, std::string> AtomicFile::fail(std::string text) {
    error_ = std::move(text);
    return std::unexpected(error_);
}

std::expected<void, std::string> AtomicFile::write(const void* data, std::size_t size) {
    if (!error_.empty()) return std::unexpected(error_);
    if (!file_) return std::unexpected(std::string("file is closed"));
    if (size == 0) return {};
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size) return fail(errno_text());
    size_ += size;
    return {};
}

std::expected<void, std::string> AtomicFile::close_stream() {
    if (!error_.empty()) return std::unexpected(error_);
    if (!file_) return {};
    errno = 0;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const int error = errno;
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (!flushed) return errno = error, fail(errno_text());
    if (!closed) return fail(errno_text());
    return {};
}

std::expected<void, std::string> AtomicFile::commit() {
    if (!error_.empty()) return std::unexpected(error_);
    if (!pending_) return std::unexpected(std::string("file is closed"));
    if (file_) {
        // A writer handed the stream may have failed without telling us.
        errno = 0;
        if (std::fflush(file_) != 0 || std::ferror(file_) || sync_stream(file_) != 0)
            return fail(errno_text());
        if (auto closed = close_stream(); !closed) return closed;
    } else if (auto synced = sync_path(temp_); !synced) {
        return fail(std::move(synced.error()));
    }
    std::error_code ec;
    fs::rename(temp_, destination_, ec);  // replaces the destination in one step on both systems
    if (ec) return fail(ec.message());
    pending_ = false;
    sync_folder(destination_.parent_path());
    return {};
}

}  // namespace vantrelo
