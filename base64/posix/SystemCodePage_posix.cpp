#include <QStringDecoder>
#include <algorithm>

#include "LargePages.h"
#include "SystemCodePage.h"

namespace kavrel::b64 {

// Qt reads local 8-bit text as UTF-8 on these systems. Its "System" converter gets there
// through a temporary string and a copy; the UTF-8 one writes in place.
QStringConverter::Encoding systemCodePage() {
    return QStringConverter::Utf8;
}

bool systemCodePageIsUtf8() {
    return true;
}

bool systemCodePageHolds(QStringView) {
    return true;  // UTF-8 holds every character
}

// The bytes go in pieces that end after an ASCII byte, which ends a character in UTF-8;
// only the first piece drops a byte-order mark, as the whole text would.
QString systemText(QByteArrayView bytes) {
    constexpr qsizetype kPiece = 1024 * 1024;
    QStringDecoder first(systemCodePage(), QStringConverter::Flag::Stateless);
    QStringDecoder later(systemCodePage(), QStringConverter::Flag::Stateless |
                                               QStringConverter::Flag::ConvertInitialBom);
    QString text(first.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar *end = text.data();
    preferLargePages(end, static_cast<std::size_t>(text.size()) * sizeof(QChar));
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype cut = std::min(at + kPiece, bytes.size());
        while (cut < bytes.size() && static_cast<unsigned char>(bytes[cut - 1]) >= 0x80) {
            ++cut;
        }
        end = (at == 0 ? first : later).appendToBuffer(end, bytes.sliced(at, cut - at));
        at = cut;
    }
    text.truncate(end - text.constData());
    // Characters of several bytes leave room unused; give it back when it is much.
    if (text.size() < text.capacity() / 2) {
        text.squeeze();
    }
    return text;
}

QString reasonText(const std::string &reason) {
    return QString::fromLocal8Bit(reason);
}

}  // namespace kavrel::b64
