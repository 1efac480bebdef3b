/*
 * Reads regular files into memory, whole up to a limit or just their first bytes, and reports a
 * file's size and identity without opening it. Thin wrappers with the same names on both platforms
 * hide the system calls, so the code after them is written once. Both readers check the path, open
 * it, then check the open descriptor again before reading. Failures come back as text in the
 * expected.
 */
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
    // _read returns an int, so a request is capped at 1 GiB to keep the count positive; callers
    // loop over short reads.
    return ::_read(fd, buf, unsigned(std::min<std::size_t>(n, 1u << 30)));
}
bool is_dir(const FileStat& st) {
    return (st.st_mode & _S_IFMT) == _S_IFDIR;
}
bool is_regular(const FileStat& st) {
    return (st.st_mode & _S_IFMT) == _S_IFREG;
}
int open_read(const std::filesystem::path& path) {
    // Binary mode stops the runtime from translating line ends, which would make the bytes differ
    // from those on disk.
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
}
int sys_stat(const std::filesystem::path& path, FileStat* st) {
    return ::_wstat64(path.c_str(), st);
}
std::string identity_of(const std::filesystem::path& path, const FileStat&) {
    // No inode numbers there; the resolved name stands in.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
std::uint64_t allocated_of(const FileStat& st) {
    return std::uint64_t(st.st_size);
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
// Without blocking: opening a pipe for reading would otherwise wait for a writer.
int open_read(const std::filesystem::path& path) {
    int fd;
    // O_NOCTTY keeps a terminal from becoming the process's controlling one.
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}
int sys_stat(const std::filesystem::path& path, FileStat* st) {
    return ::stat(path.c_str(), st);
}
std::string identity_of(const std::filesystem::path&, const FileStat& st) {
    // Device and inode together, as in "2049:77", so hard links and symbolic links to one file
    // give the same text.
    return fmt::format("{}:{}", std::uint64_t(st.st_dev), std::uint64_t(st.st_ino));
}
std::uint64_t allocated_of(const FileStat& st) {
    // st_blocks counts units of 512 bytes, whatever the file system's block size: 8 blocks are
    // 4096 bytes. A sparse file can have far less allocated than its size.
    return std::uint64_t(st.st_blocks) * 512;
}
#endif

// Closes the descriptor on every path out of a function.
class Fd {
  public:
    // Takes ownership of the descriptor; a negative one from a failed open is allowed and is not
    // closed.
    explicit Fd(int fd) : fd_(fd) {}
    // A copy would close the same descriptor twice, perhaps after its number had been reused.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) sys_close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

  private:
    int fd_;
};

// A folder gives the system's own text; pipes, devices and sockets are never read.
std::expected<void, std::string> refuse_unless_regular(const FileStat& st) {
    if (is_dir(st)) return std::unexpected(system_error_text(EISDIR));
    if (!is_regular(st)) return std::unexpected(std::string("Not a regular file"));
    return {};
}

// Looked at before the open too, so that a device is never opened at all.
std::expected<void, std::string> refuse_unless_regular(const std::filesystem::path& path) {
    FileStat st{};
    // This stat follows links, so a link to a regular file passes.
    if (sys_stat(path, &st) != 0) return std::unexpected(system_error_text(errno));
    return refuse_unless_regular(st);
}

}  // namespace

std::string system_error_text(int error) {
    // errno values belong to the generic category; on Windows the system category would read them
    // as Win32 codes.
    return std::generic_category().message(error);
}

// Works for folders and devices too, which come back with regular set to false rather than as an
// error.
std::expected<FileFacts, std::string> file_facts(const std::filesystem::path& path) {
    FileStat st{};
    if (sys_stat(path, &st) != 0) return std::unexpected(system_error_text(errno));
    FileFacts facts;
    facts.regular = is_regular(st);
    facts.size = std::uint64_t(st.st_size);
    facts.allocated = allocated_of(st);
    facts.identity = identity_of(path, st);
    return facts;
}

std::expected<std::vector<std::uint8_t>, std::string> read_file_capped(const std::filesystem::path& path,
                                                                       std::uint64_t limit) {
    if (auto refused = refuse_unless_regular(path); !refused) return std::unexpected(refused.error());
    Fd fd(open_read(path));
    if (!fd.ok()) return std::unexpected(system_error_text(errno));
    FileStat st{};
    // The path may name something else by now, so the check is repeated on what was really opened.
    if (sys_fstat(fd.get(), &st) != 0) return std::unexpected(system_error_text(errno));
    if (auto refused = refuse_unless_regular(st); !refused) return std::unexpected(refused.error());
    const auto too_large = [&] {
        return std::unexpected(fmt::format("File is larger than {} bytes", limit));
    };
    if (std::uint64_t(st.st_size) > limit) return too_large();

    // The size is only a first guess (the file may change while it is read);
    // one byte more lets the first read see the end.
    const std::uint64_t ceiling = limit + 1;
    // For a 10-byte file and a limit of 100 the buffer is 11 bytes: one read gives 10, the next
    // has room for 1 and returns 0, and nothing has to grow.
    std::vector<std::uint8_t> bytes(
        std::size_t(std::min<std::uint64_t>(std::uint64_t(st.st_size) + 1, ceiling)));
    std::size_t used = 0;
    for (;;) {
        // A read into no space returns 0 and would pass for the end of the file, so a full buffer
        // grows first. It doubles, to at least 64 KiB, but stops at one byte over the limit.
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
        // That extra byte is what reveals a file that grew past the limit: with a limit of 100,
        // 100 bytes pass and the 101st is refused.
        if (used > limit) return too_large();
    }
    bytes.resize(used);
    return bytes;
}

// A file shorter than count is no error; the result is just shorter.
std::expected<std::vector<std::uint8_t>, std::string> read_file_head(const std::filesystem::path& path,
                                                                     std::size_t count) {
    if (auto refused = refuse_unless_regular(path); !refused) return std::unexpected(refused.error());
    Fd fd(open_read(path));
    if (!fd.ok()) return std::unexpected(system_error_text(errno));
    FileStat st{};
    if (sys_fstat(fd.get(), &st) != 0) return std::unexpected(system_error_text(errno));
    if (auto refused = refuse_unless_regular(st); !refused) return std::unexpected(refused.error());
    std::vector<std::uint8_t> bytes(count);
    std::size_t used = 0;
    while (used < count) {
        const ReadCount n = sys_read(fd.get(), bytes.data() + used, count - used);
        if (n < 0 && errno == EINTR) continue;
        // A read error ends the loop as the end of the file does, and the bytes read so far are
        // returned.
        if (n <= 0) break;
        used += std::size_t(n);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace vantrelo::platform
