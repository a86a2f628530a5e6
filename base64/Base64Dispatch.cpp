// Picks the Base64 loops once, from what the CPU offers and what the environment asks.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Base64Kernels.h"

namespace kavrel::b64 {

const Kernels &portableKernels() {
    static constexpr Kernels kernels{"portable", encodeLinesPortable, decodeLinesPortable};
    return kernels;
}

const Kernels *avx2Kernels() {
#if defined(KAVREL_HAVE_AVX2)
    static constexpr Kernels kernels{"avx2", encodeLinesAvx2, decodeLinesAvx2};
    // The CPU is asked only on the first call; later calls reuse the cached answer.
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
#else
    return nullptr;
#endif
}

const Kernels *avx512VbmiKernels() {
#if defined(KAVREL_HAVE_AVX512VBMI)
    static constexpr Kernels kernels{"avx512vbmi", encodeLinesAvx2, decodeLinesAvx512Vbmi};
    // AVX2 is required along with the AVX-512 features because this set encodes with the AVX2
    // loop.
    static const bool supported =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    return supported ? &kernels : nullptr;
#else
    return nullptr;
#endif
}

KernelList availableKernels() {
    // The list starts with portable at count 1, and the two fast sets are appended in order only
    // when present, so the three slots never overflow.
    KernelList list{{&portableKernels(), nullptr, nullptr}, 1};
    for (const Kernels *fast : {avx2Kernels(), avx512VbmiKernels()}) {
        if (fast != nullptr) {
            list.sets[list.count++] = fast;
        }
    }
    return list;
}

const Kernels &activeKernels() {
    // The choice is made once, on the first call, so a later change to the variable has no effect.
    static const Kernels &chosen = []() -> const Kernels & {
        const char *forced = std::getenv("KAVREL_BASE64_KERNEL");
        // Slowest first; a set the CPU lacks is null but keeps its name.
        const char *const names[] = {"portable", "avx2", "avx512vbmi"};
        const Kernels *const sets[] = {&portableKernels(), avx2Kernels(), avx512VbmiKernels()};
        const Kernels *best = nullptr;
        for (std::size_t i = 0; i < 3; ++i) {
            // best never ends null because slot 0 is always portable. For example, forcing
            // "avx512vbmi" on a CPU with only AVX2 stops at i = 2 with best still AVX2.
            best = sets[i] != nullptr ? sets[i] : best;
            if (forced != nullptr && std::strcmp(forced, names[i]) == 0) {
                break;
            }
        }
        return *best;
    }();
    return chosen;
}

}  // namespace kavrel::b64
