// In-memory speed of the engine's loops: portable, AVX2 and AVX-512 VBMI where the CPU has
// them, beside a memory copy of the same size. Bytes per second count the binary side:
// the bytes encoded, the bytes decoded, or the bytes copied.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "Base64Stream.h"
#include "DecodeCheck.h"
#include "clsBASE64.h"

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

// The kernels the second argument names (0 portable, 1 AVX2, 2 AVX-512 VBMI), or nullptr
// (and the run skipped) when this CPU lacks them.
const Kernels *kernelsFor(benchmark::State &state) {
    const Kernels *const sets[] = {&portableKernels(), avx2Kernels(), avx512VbmiKernels()};
    const Kernels *k = sets[state.range(1)];
    if (k == nullptr) {
        state.SkipWithError("this CPU lacks these instructions");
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

// The whole text as one piece through the decoding stream, which skips the line breaks
// and keeps the pad and length count; with its lines, or as one line without breaks.
void decodeWhole(benchmark::State &state, bool withLineBreaks) {
    const Kernels *k = kernelsFor(state);
    if (k == nullptr) {
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0)) / kLineBytes * kLineBytes;
    const auto bytes = randomBytes(n);
    std::vector<char> text(encodedLength(n));
    encode(bytes.data(), n, text.data());
    if (!withLineBreaks) {
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    }
    std::vector<std::uint8_t> out(DecodeStream::maxFeedOutput(text.size()) +
                                  DecodeStream::kMaxFinishOutput);
    for (auto _ : state) {
        DecodeStream stream(*k);
        const std::size_t m = stream.feed(text.data(), text.size(), out.data());
        benchmark::DoNotOptimize(stream.finish(out.data() + m));
        benchmark::ClobberMemory();
    }
    report(state, *k, n);
}

// Decoding of the file format in one pass.
void decodeText(benchmark::State &state) {
    decodeWhole(state, true);
}

// The same bytes as one line without breaks (a pasted text, a file of one line).
void decodeOneLine(benchmark::State &state) {
    decodeWhole(state, false);
}

// The ceiling: copying the binary size from one buffer to another.
void memoryCopy(benchmark::State &state) {
    const auto n = static_cast<std::size_t>(state.range(0)) / kLineBytes * kLineBytes;
    const auto bytes = randomBytes(n);
    std::vector<std::uint8_t> out(n);
    for (auto _ : state) {
        std::memcpy(out.data(), bytes.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

// The file path's decoding of the file format, in its blocks of about 1 MiB through the
// decoding stream, without (second argument 0) and with (1) the stream noting what the
// explanation needs as it goes: the notes' cost is the difference.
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
        for (std::size_t at = 0; at < text.size(); at += kBlock) {
            const std::size_t size = std::min(kBlock, text.size() - at);
            if (checked) {
                stream.feed(text.data() + at, size, out.data());
            } else {
                stream.feedUnchecked(text.data() + at, size, out.data());
            }
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::DoNotOptimize(stream.finish(out.data()));
        benchmark::DoNotOptimize(stream.check().significant());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n));
    state.SetLabel(checked ? "with check" : "stream alone");
}

constexpr std::int64_t kMiB = 1 << 20;

// Printable ASCII, as a text given to encode or decoded from Base64 mostly is.
std::vector<std::uint8_t> asciiText(std::size_t n) {
    std::vector<std::uint8_t> bytes = randomBytes(n);
    for (auto &b : bytes) {
        b = static_cast<std::uint8_t>(' ' + b % 95);
    }
    return bytes;
}

// The windows' text conversions, whole texts through clsBASE64: decoding a text of
// 72-character CR LF lines, whose bytes are a text (second argument 0) or random (1);
// encoding a text of characters. Bytes per second count the text's characters.
void textDecode(benchmark::State &state) {
    const auto chars = static_cast<std::size_t>(state.range(0));
    const std::size_t size = chars / kLineTotal * kLineBytes;
    const auto bytes = state.range(1) == 0 ? asciiText(size) : randomBytes(size);
    state.SetLabel(state.range(1) == 0 ? "decodes to a text" : "decodes to random bytes");
    std::vector<char> text(encodedLength(bytes.size()));
    encode(bytes.data(), bytes.size(), text.data());
    const QString base64 = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    clsBASE64 engine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Decode(base64));
    }
    if (!engine.IsDecSuccess()) {
        state.SkipWithError("the text did not decode");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(base64.size()));
}

void textEncode(benchmark::State &state) {
    const auto chars = static_cast<qsizetype>(state.range(0));
    const auto ascii = asciiText(static_cast<std::size_t>(chars));
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(ascii.data()), chars);
    clsBASE64 base64;
    for (auto _ : state) {
        benchmark::DoNotOptimize(base64.Encode(text));
    }
    state.SetBytesProcessed(state.iterations() * chars);
}

void sizes(benchmark::internal::Benchmark *b) {
    for (std::int64_t kernel : {0, 1, 2}) {
        b->Args({kMiB, kernel});
        b->Args({256 * kMiB, kernel});
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(encodeLines)->Apply(sizes);
BENCHMARK(decodeText)->Apply(sizes);
BENCHMARK(decodeOneLine)->Apply(sizes);
BENCHMARK(textDecode)->Args({64 * kMiB, 0})->Args({64 * kMiB, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(textEncode)->Arg(48 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(memoryCopy)->Arg(kMiB)->Arg(256 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeStreamChecked)
    ->ArgsProduct({{kMiB, 256 * kMiB}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
