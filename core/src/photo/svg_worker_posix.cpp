// SVG workers as POSIX child processes: posix_spawn (no shell) with the
// worker's end of a socket pair on descriptor 3. Every descriptor is made
// close-on-exec, so no other child ever holds a worker's socket; a worker
// that fails is killed and reaped at once, so none lingers as a zombie.
#if !defined(_WIN32)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "photo/svg_worker_client.h"
#include "svg_worker_protocol.h"
#include "vantrelo/photo.h"

extern char** environ;

namespace vantrelo::detail {
namespace {

using Clock = std::chrono::steady_clock;
namespace protocol = svg_worker;

static_assert(protocol::kMaxBoxSide == kMaxSvgBoxSide);
static_assert(protocol::kMaxRequestBytes == kMaxEncodedBytes);

// Milliseconds left until the deadline for poll(), rounded up; 0 once past.
int remaining_ms(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : int(std::min<long long>(left, 1 << 30));
}

bool wait_for(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, remaining_ms(deadline));
        if (r < 0 && errno == EINTR) continue;
        return r > 0;
    }
}

// Moves all `size` bytes one way before the deadline. The socket is
// non-blocking; MSG_NOSIGNAL keeps a dead worker from raising SIGPIPE.
template <typename Byte>
bool transfer_all(int fd, Byte* p, std::size_t size, Clock::time_point deadline) {
    constexpr bool sending = std::is_const_v<Byte>;
    while (size > 0) {
        const ssize_t n =
            sending ? send(fd, p, size, MSG_NOSIGNAL) : recv(fd, const_cast<std::uint8_t*>(p), size, 0);
        if (n > 0) {
            p += n;
            size -= std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_for(fd, sending ? POLLOUT : POLLIN, deadline)) return false;
        } else {
            return false;  // closed: the worker crashed or gave up
        }
    }
    return true;
}

bool send_all(int fd, const std::uint8_t* p, std::size_t size, Clock::time_point deadline) {
    return transfer_all(fd, p, size, deadline);
}

bool receive_all(int fd, std::uint8_t* p, std::size_t size, Clock::time_point deadline) {
    return transfer_all(fd, p, size, deadline);
}

class PosixSvgWorker final : public SvgWorkerProcess {
  public:
    PosixSvgWorker(pid_t pid, int socket) : pid_(pid), socket_(socket) {}
    ~PosixSvgWorker() override { stop(); }

    SvgWorkerReply draw(std::span<const std::uint8_t> bytes, std::uint32_t box_width,
                        std::uint32_t box_height, std::chrono::milliseconds time_limit) override {
        if (pid_ <= 0) return {SvgWorkerOutcome::Failed, {}};
        const Clock::time_point deadline = Clock::now() + time_limit;
        const protocol::RequestHeader request{protocol::kRequestMagic, box_width, box_height, 0,
                                              std::uint64_t(bytes.size())};
        protocol::ReplyHeader reply;
        if (!send_all(socket_, reinterpret_cast<const std::uint8_t*>(&request), sizeof request, deadline) ||
            !send_all(socket_, bytes.data(), bytes.size(), deadline) ||
            !receive_all(socket_, reinterpret_cast<std::uint8_t*>(&reply), sizeof reply, deadline) ||
            reply.magic != protocol::kReplyMagic) {
            return fail();
        }
        if (reply.status == protocol::ReplyStatus::Nothing ||
            reply.status == protocol::ReplyStatus::Refused) {
            return {SvgWorkerOutcome::Nothing, {}};
        }
        if (reply.status != protocol::ReplyStatus::Drawn || reply.width == 0 || reply.height == 0 ||
            reply.width > box_width || reply.height > box_height) {
            return fail();
        }
        std::vector<std::uint8_t> rows(std::size_t(reply.width) * reply.height * 4);
        if (!receive_all(socket_, rows.data(), rows.size(), deadline)) return fail();
        return {SvgWorkerOutcome::Drawn, rgba_from_argb32_rows(rows, reply.width, reply.height)};
    }

  private:
    SvgWorkerReply fail() {
        stop();
        return {SvgWorkerOutcome::Failed, {}};
    }

    // Killed rather than asked: a worker that failed may be stuck in a drawing.
    void stop() {
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
    }

    pid_t pid_;
    int socket_;
};

std::string errno_text(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

std::filesystem::path running_executable() {
#if defined(__linux__)
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
#endif
    return {};
}

std::expected<std::unique_ptr<SvgWorkerProcess>, std::string> SvgWorkerProcess::start(
    const std::filesystem::path& executable) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        return std::unexpected(errno_text("socketpair", errno));
    }
    int parent = sv[0], child = sv[1];
    // dup2 onto itself would keep close-on-exec set, and the worker would lose its socket.
    if (child == protocol::kSocketFd) {
        const int moved = fcntl(child, F_DUPFD_CLOEXEC, protocol::kSocketFd + 1);
        close(child);
        if (moved < 0) {
            close(parent);
            return std::unexpected(errno_text("fcntl", errno));
        }
        child = moved;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, child, protocol::kSocketFd);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The calling thread may block signals (SIGPIPE, say); the worker starts clean.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::string path = executable.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(child);
    if (spawned != 0) {
        close(parent);
        return std::unexpected(errno_text(path.c_str(), spawned));
    }
    fcntl(parent, F_SETFL, fcntl(parent, F_GETFL) | O_NONBLOCK);
    return std::make_unique<PosixSvgWorker>(pid, parent);
}

}  // namespace vantrelo::detail

#endif
