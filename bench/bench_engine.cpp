// In-memory speed of the engine's loops, portable and (where the CPU has it) AVX2.
// Bytes per second count the binary side: the bytes encoded, or the bytes decoded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "Base64Stream.h"
#include "DecodeCheck.h"

using namespace kavrel::b64;

namespace {

std::vector<std::uint8_t> randomBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::mt19937 engine(42);
    for (auto &b : bytes) {
        b = static_cast<std::uint8_t>(engine());
    }
    return bytes;
}

// The kernels the second argument names, or nullptr (and the run skipped) when absent.
const Kernels *kernelsFor(benchmark::State &state) {
    const Kernels *k = state.range(1) == 0 ? &portableKernels() : avx2Kernels();
    if (k == nullptr) {
        state.SkipWithError("no AVX2 on this CPU");
    }
    return k;
}

void report(benchmark::State &state, const Kernels &k, std::size_t bytesPerIteration) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesPerIteration));
    state.SetLabel(k.name);
}

void encodeLines(benchmark::State &state) {
    const Kernels *k = kernelsFor(state);
    if (k == nullptr) {
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0)) / kLineBytes * kLineBytes;
    const auto bytes = randomBytes(n);
    std::vector<char> text(encodedLength(n));
    for (auto _ : state) {
        k->encodeLines(bytes.data(), n / kLineBytes, text.data());
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    report(state, *k, n);
}

// Decoding of the file format: line breaks dropped, then groups of four decoded.
void decodeText(benchmark::State &state) {
    const Kernels *k = kernelsFor(state);
    if (k == nullptr) {
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0)) / kLineBytes * kLineBytes;
    const auto bytes = randomBytes(n);
    std::vector<char> text(encodedLength(n));
    encode(bytes.data(), n, text.data());
    std::vector<char> chars(text.size());
    std::vector<std::uint8_t> out(n);
    for (auto _ : state) {
        const std::size_t m = removeLineBreaks(text.data(), text.size(), chars.data());
        k->decodeQuads(chars.data(), m, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    report(state, *k, n);
}

// The group decoding alone, on text without line breaks.
void decodeQuadsOnly(benchmark::State &state) {
    const Kernels *k = kernelsFor(state);
    if (k == nullptr) {
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0)) / 3 * 3;
    const auto bytes = randomBytes(n);
    std::vector<char> text(encodedLength(n));
    encode(bytes.data(), n, text.data());
    const std::size_t m = removeLineBreaks(text.data(), text.size(), text.data());
    std::vector<std::uint8_t> out(n);
    for (auto _ : state) {
        k->decodeQuads(text.data(), m, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    report(state, *k, n);
}

// The file path's decoding of the file format, in its blocks of about 1 MiB through the
// decoding stream, without (second argument 0) and with (1) the explanation's check
// looking at every block: the check's cost is the difference.
void decodeStreamChecked(benchmark::State &state) {
    const auto n = static_cast<std::size_t>(state.range(0)) / kLineBytes * kLineBytes;
    const bool checked = state.range(1) != 0;
    const auto bytes = randomBytes(n);
    std::vector<char> text(encodedLength(n));
    encode(bytes.data(), n, text.data());
    constexpr std::size_t kBlock = 54 * 19418;  // the file conversion's block
    std::vector<std::uint8_t> out(DecodeStream::maxFeedOutput(kBlock) +
                                  DecodeStream::kMaxFinishOutput);
    for (auto _ : state) {
        DecodeStream stream;
        DecodeCheck check;
        for (std::size_t at = 0; at < text.size(); at += kBlock) {
            const std::size_t size = std::min(kBlock, text.size() - at);
            if (checked) {
                check.feed(text.data() + at, size);
            }
            stream.feed(text.data() + at, size, out.data());
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::DoNotOptimize(stream.finish(out.data()));
        benchmark::DoNotOptimize(check.significant());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n));
    state.SetLabel(checked ? "with check" : "stream alone");
}

constexpr std::int64_t kMiB = 1 << 20;

void sizes(benchmark::internal::Benchmark *b) {
    for (std::int64_t kernel : {0, 1}) {
        b->Args({kMiB, kernel});
        b->Args({256 * kMiB, kernel});
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(encodeLines)->Apply(sizes);
BENCHMARK(decodeText)->Apply(sizes);
BENCHMARK(decodeQuadsOnly)->Apply(sizes);
BENCHMARK(decodeStreamChecked)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
