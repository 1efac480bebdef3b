#pragma once
// A file size limit stands in for a full disk in the tests: writes past it fail part-way
// with EFBIG instead of killing the process with SIGXFSZ.
#include <sys/resource.h>

#include <csignal>

namespace vantrelo::test_support {

class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        rlimit tight = old_;
        tight.rlim_cur = bytes;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    bool ok() const { return ok_; }  // the limit is in force
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    rlimit old_{};
    bool ok_ = false;
    void (*old_handler_)(int) = nullptr;
};

}  // namespace vantrelo::test_support
