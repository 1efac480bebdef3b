/*
 * Writes output to a hidden temporary file in the target's folder and swaps it over the target
 * with a rename. Bytes pass through a large stdio buffer, and commit must flush, sync, close and
 * rename in that order. Two members track the cleanup still owed: file_ is the open handle, and
 * pending_ says the temporary name still exists. The destructor acts on both.
 */
#include "export/output_file.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include "vantrelo/model.h"

namespace vantrelo::export_detail {

namespace fs = std::filesystem;

std::string system_error_text() {
    // Reads errno as it stands, so call it before anything that may overwrite it.
    return std::error_code(errno, std::generic_category()).message();
}

namespace {

std::FILE* open_new_file(const fs::path& path) {
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    return fd < 0 ? nullptr : _fdopen(fd, "wb");
#else
    // O_EXCL makes the open fail when the name already exists, so an existing file is never
    // truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        // close may change errno, which the caller still needs for its error text.
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return f;
#endif
}

int sync_file(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f));
#else
    return ::fsync(::fileno(f));
#endif
}

// Makes the rename itself durable; best effort, the file is already in place.
void sync_directory(const fs::path& dir) {
#ifndef _WIN32
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)dir;
#endif
}

}  // namespace

std::expected<OutputFile, std::string> OutputFile::create(const fs::path& target) {
    // A random hidden name: two exports never share a temporary file, and a
    // stale one left by a crash is never mistaken for ours.
    const std::string suffix = Uuid::new_v4().to_string().substr(0, 8);
    fs::path temp = target;
    // With suffix 1a2b3c4d, page.pdf becomes .page.pdf.1a2b3c4d.tmp in the same folder, because a
    // rename cannot cross filesystems.
    temp.replace_filename(fs::path(".") += target.filename() += fs::path("." + suffix + ".tmp"));
    errno = 0;
    std::FILE* file = open_new_file(temp);
    if (!file) return std::unexpected(system_error_text());
    std::setvbuf(file, nullptr, _IOFBF, std::size_t(1) << 18);
    return OutputFile(target, std::move(temp), file);
}

// Takes the handle and the flag away from the source, so its destructor neither closes the file
// nor deletes it.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      file_(std::exchange(other.file_, nullptr)),
      size_(other.size_),
      error_(std::move(other.error_)),
      pending_(std::exchange(other.pending_, false)) {}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (file_) std::fclose(std::exchange(file_, nullptr));
    if (pending_) {
        pending_ = false;
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
}

std::expected<void, std::string> OutputFile::write(const void* data, std::size_t size) {
    if (!error_.empty()) return std::unexpected(error_);
    if (!file_) return std::unexpected(std::string("file is closed"));
    if (size == 0) return {};
    // Cleared so that a failure which sets no errno is not reported with a stale one.
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size) {
        error_ = errno != 0 ? system_error_text() : std::string("write failed");
        return std::unexpected(error_);
    }
    size_ += size;
    return {};
}

std::expected<void, std::string> OutputFile::commit() {
    if (!error_.empty()) return std::unexpected(error_);
    if (!file_ || !pending_) return std::unexpected(std::string("file is closed"));
    errno = 0;
    // fflush must come first: the sync covers only bytes that have left the stdio buffer.
    if (std::fflush(file_) != 0 || sync_file(file_) != 0) {
        error_ = errno != 0 ? system_error_text() : std::string("write failed");
        return std::unexpected(error_);
    }
    // file_ is nulled even when fclose fails, since the handle must not be closed again.
    const int closed = std::fclose(std::exchange(file_, nullptr));
    if (closed != 0) {
        error_ = system_error_text();
        return std::unexpected(error_);
    }
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    if (ec) {
        error_ = ec.message();
        return std::unexpected(error_);
    }
    // Cleared only after the rename succeeds, so after an earlier failure the destructor still
    // removes the temporary file.
    pending_ = false;
    sync_directory(target_.parent_path());
    return {};
}

}  // namespace vantrelo::export_detail
