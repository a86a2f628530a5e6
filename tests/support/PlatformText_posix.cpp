/*
 * On POSIX each helper passes things through: `strerror`'s text, Qt's local 8-bit decoding, a
 * UTF-8 code page and stream bytes unchanged.
 */
#include "PlatformText.h"

#include <cstring>

namespace kavrel::test {

std::string systemReason(int posixError) {
    return std::strerror(posixError);
}

QString localText(const QByteArray &bytes) {
    return QString::fromLocal8Bit(bytes);
}

bool systemCodePageIsUtf8() {
    return true;
}

QByteArray streamText(QByteArray written) {
    return written;
}

}  // namespace kavrel::test
