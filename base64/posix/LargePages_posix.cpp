#include "LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kavrel::b64 {

void preferLargePages(void *data, std::size_t bytes) {
    // Below a few large pages the hint is not worth a system call.
    constexpr std::size_t kWorthIt = 8u << 20;
    if (bytes < kWorthIt) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes) / page * page;
#if defined(MADV_HUGEPAGE)
    // Only a hint: where the kernel has no large pages to give, nothing changes.
    madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace kavrel::b64
