#pragma once
// An address-space limit a little above what the process already maps, so that
// an allocation past it fails as it would on a machine out of memory. The
// sanitizers map terabytes of shadow memory, so there the limit is not set.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace vantrelo::test_support {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAddressSpaceLimitWorks = false;
#else
inline constexpr bool kAddressSpaceLimitWorks = true;
#endif

class ScopedAddressSpaceLimit {
  public:
    explicit ScopedAddressSpaceLimit(std::uint64_t headroom) {
        if (!kAddressSpaceLimitWorks || ::getrlimit(RLIMIT_AS, &old_) != 0) return;
        std::uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        if (pages == 0) return;
        rlimit tight = old_;
        tight.rlim_cur = rlim_t(pages * std::uint64_t(::sysconf(_SC_PAGESIZE)) + headroom);
        if (old_.rlim_cur != RLIM_INFINITY && tight.rlim_cur > old_.rlim_cur) tight.rlim_cur = old_.rlim_cur;
        ok_ = ::setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~ScopedAddressSpaceLimit() {
        if (ok_) ::setrlimit(RLIMIT_AS, &old_);
    }
    bool ok() const { return ok_; }  // the limit is in force
    ScopedAddressSpaceLimit(const ScopedAddressSpaceLimit&) = delete;
    ScopedAddressSpaceLimit& operator=(const ScopedAddressSpaceLimit&) = delete;

  private:
    rlimit old_{};
    bool ok_ = false;
};

}  // namespace vantrelo::test_support
