// Picks the Base64 loops once, from what the CPU offers and what the environment asks.
#include <cstdlib>
#include <cstring>

#include "Base64Kernels.h"

namespace kavrel::b64 {
namespace {

bool portableForced() {
    const char *value = std::getenv("KAVREL_BASE64_PORTABLE");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

const Kernels &portableKernels() {
    static constexpr Kernels kernels{"portable", encodeLinesPortable, decodeQuadsPortable};
    return kernels;
}

const Kernels *avx2Kernels() {
#if defined(KAVREL_HAVE_AVX2)
    static constexpr Kernels kernels{"avx2", encodeLinesAvx2, decodeQuadsAvx2};
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
#else
    return nullptr;
#endif
}

const Kernels &activeKernels() {
    static const Kernels &chosen = []() -> const Kernels & {
        const Kernels *fast = portableForced() ? nullptr : avx2Kernels();
        return fast != nullptr ? *fast : portableKernels();
    }();
    return chosen;
}

}  // namespace kavrel::b64
