#include "platform/launcher.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace vantrelo::platform {

#if defined(_WIN32)

std::expected<void, std::string> open_with_default_application(const std::filesystem::path&) {
    return std::unexpected(std::string("opening files is not available on this system"));
}

#else

namespace {

// Collects the opener's exit so it does not linger as a zombie; the opener
// hands the file to the desktop and ends, so the wait is short.
void reap_later(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: collect it now rather than leave it behind.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace

std::expected<void, std::string> open_with_default_application(const std::filesystem::path& path) {
    std::error_code error;
    // An absolute path starts with "/", so the opener can never read it as an option.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return std::unexpected(error.message());
    std::string program = "xdg-open";
    std::string argument = absolute.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) return std::unexpected(std::string(std::strerror(result)));
    reap_later(pid);
    return {};
}

#endif

}  // namespace vantrelo::platform
