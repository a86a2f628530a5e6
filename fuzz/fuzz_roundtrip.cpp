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
    kavrel::fuzz::checkRoundTrip(bytes, 1 + data[0] % 131);
    return 0;
}
