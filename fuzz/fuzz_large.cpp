// The same properties on large inputs: each input repeated past the text conversion's
// 64 Ki pieces and the file conversion's 1 MiB blocks, converted in those real sizes, so
// that every kind of content meets their boundaries. A case takes tens of milliseconds;
// run-all.sh gives this target a bounded number of them.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "FileConversion.h"
#include "FuzzSupport.h"
#include "Properties.h"

using namespace kavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Past one 1 MiB block, and not a whole number of lines or groups.
    const QByteArray bytes = fuzz::stretched(input, (1 << 20) + 4099);
    fuzz::checkDecoding(bytes, 64 * 1024, b64::kDefaultBlockBytes);
    fuzz::checkRoundTrip(bytes, b64::kDefaultBlockBytes, true);
    return 0;
}
