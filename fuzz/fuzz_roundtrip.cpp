// Arbitrary short inputs through encoding and back (see Properties.h), in memory, and
// through files in blocks that cut lines and groups anywhere.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Through files for a quarter of the inputs: the files' system calls cost several
    // times what the rest does, and fuzz_decode and fuzz_large take the file path every
    // time. Of those, blocks that cut lines and groups anywhere for half, one block for
    // the rest.
    const bool throughFiles = data[0] % 4 == 0;
    const std::size_t block = data[0] % 8 == 0 ? 1 + data[0] / 8 % 131 : 4096;
    kavrel::fuzz::checkRoundTrip(bytes, block, throughFiles);
    return 0;
}
