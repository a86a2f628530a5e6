// Arbitrary short inputs through encoding and back (see Properties.h), through files in
// blocks that cut lines and groups anywhere.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Blocks that cut lines and groups anywhere for a quarter of the inputs; the rest in
    // one block, as the file reads in a system call each, the target's main cost.
    const std::size_t block = data[0] % 4 == 0 ? 1 + data[0] / 4 % 131 : 4096;
    kavrel::fuzz::checkRoundTrip(bytes, block);
    return 0;
}
