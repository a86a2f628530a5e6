// Arbitrary short texts into the decoding side (see Properties.h), in pieces and file
// blocks of sizes the input's first byte picks, so that every boundary falls everywhere.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::size_t selector = size == 0 ? 0 : data[0];
    // File blocks that cut groups anywhere for a quarter of the inputs; the rest in one
    // block, as the file reads in a system call each, the target's main cost.
    const std::size_t block = selector % 4 == 0 ? 1 + selector / 4 % 97 : 4096;
    kavrel::fuzz::checkDecoding(bytes, 1 + selector % 131, block);
    return 0;
}
