// Arbitrary bytes through encoding and back, in memory and through files: decoding an
// encoding gives back the input byte for byte (for inputs of two bytes or more).
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "Base64Stream.h"
#include "FileConversion.h"
#include "FuzzSupport.h"

using namespace kavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // In memory: layout of the text, then back through the decoder in pieces.
    std::vector<char> text(b64::encodedLength(size));
    b64::encode(data, size, text.data());
    const QByteArray encoded(text.data(), static_cast<qsizetype>(text.size()));
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const bool lineEnd = i % 74 >= 72;
        fuzz::require(lineEnd == (encoded[i] == '\r' || encoded[i] == '\n'),
                      "lines of 72 characters end in CR LF");
    }
    const auto lines = size / b64::kLineBytes;
    std::vector<char> portable(lines * b64::kLineTotal);
    b64::portableKernels().encodeLines(data, lines, portable.data());
    fuzz::require(std::equal(portable.begin(), portable.end(), text.begin()), "kernels agree");
    fuzz::require(fuzz::decodeWhole(encoded).bytes == bytes,
                  "decoding the encoding gives the input");

    // Through files, in blocks that cut lines and groups anywhere.
    const std::size_t block = 1 + data[0] % 131;
    const QString in = fuzz::scratch("roundtrip.in");
    const QString mid = fuzz::scratch("roundtrip.b64");
    const QString back = fuzz::scratch("roundtrip.back");
    fuzz::writeFile(in, bytes);
    fuzz::require(b64::convertFile(b64::Direction::Encode, in, mid, true, block).outcome ==
                      b64::FileOutcome::Written,
                  "EncodeFile writes");
    fuzz::require(fuzz::readFile(mid) == encoded, "EncodeFile writes the encoding");
    fuzz::require(b64::convertFile(b64::Direction::Decode, mid, back, true, block).outcome ==
                      b64::FileOutcome::Written,
                  "DecodeFile writes");
    fuzz::require(fuzz::readFile(back) == bytes, "the file comes back byte for byte");
    return 0;
}
