// Arbitrary bytes through encoding and back, in memory and through files: the encoding is
// Qt's Base64 in 72-character lines, and decoding it gives back the input byte for byte
// (for inputs of two bytes or more). Some inputs are stretched past a 1 MiB file block.
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "Base64Stream.h"
#include "FileConversion.h"
#include "FuzzSupport.h"
#include "Reference.h"

using namespace kavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const bool pastBlock = data[0] % 64 == 1;
    const QByteArray bytes = fuzz::stretched(input, pastBlock ? (1 << 20) + 4099 : 0);
    const auto n = static_cast<std::size_t>(bytes.size());
    const auto *raw = reinterpret_cast<const std::uint8_t *>(bytes.constData());

    // In memory: the text Qt's encoder gives, laid out in lines, and back.
    std::vector<char> text(b64::encodedLength(n));
    b64::encode(raw, n, text.data());
    const QByteArray encoded(text.data(), static_cast<qsizetype>(text.size()));
    fuzz::require(encoded == test::referenceEncode(bytes), "encode gives the reference text");
    const auto lines = n / b64::kLineBytes;
    std::vector<char> portable(lines * b64::kLineTotal);
    b64::portableKernels().encodeLines(raw, lines, portable.data());
    fuzz::require(std::equal(portable.begin(), portable.end(), text.begin()), "kernels agree");
    fuzz::require(test::referenceDecode(encoded).bytes == bytes,
                  "decoding the encoding gives the input");
    // Every kernel this CPU runs decodes the encoding back, in one piece.
    std::vector<std::uint8_t> decoded(b64::DecodeStream::maxFeedOutput(text.size()) +
                                      b64::DecodeStream::kMaxFinishOutput);
    for (const b64::Kernels *kernels : b64::availableKernels()) {
        b64::DecodeStream stream(*kernels);
        const std::size_t m = stream.feed(text.data(), text.size(), decoded.data());
        const b64::DecodeStream::Outcome outcome = stream.finish(decoded.data() + m);
        fuzz::require(outcome.decoded && m + outcome.written == n &&
                          std::memcmp(bytes.constData(), decoded.data(), n) == 0,
                      "every kernel decodes the encoding back");
    }

    // Through files, in blocks that cut lines and groups anywhere, or in whole ones.
    const std::size_t block = pastBlock ? b64::kDefaultBlockBytes : 1 + data[0] % 131;
    const QString in = fuzz::scratch("roundtrip.in");
    const QString mid = fuzz::scratch("roundtrip.b64");
    const QString back = fuzz::scratch("roundtrip.back");
    fuzz::writeFile(in, bytes);
    fuzz::require(b64::convertFile(b64::Direction::Encode, fuzz::endpoint(in), fuzz::endpoint(mid),
                                   true, block)
                          .outcome == b64::FileOutcome::Written,
                  "EncodeFile writes");
    fuzz::require(fuzz::readFile(mid) == encoded, "EncodeFile writes the encoding");
    fuzz::require(b64::convertFile(b64::Direction::Decode, fuzz::endpoint(mid),
                                   fuzz::endpoint(back), true, block)
                          .outcome == b64::FileOutcome::Written,
                  "DecodeFile writes");
    fuzz::require(fuzz::readFile(back) == bytes, "the file comes back byte for byte");
    return 0;
}
