#include <windows.h>

#include <algorithm>

#include "LargePages.h"
#include "SystemCodePage.h"

namespace kavrel::b64 {

// The ANSI code page, whichever it is on this machine.
QStringConverter::Encoding systemCodePage() {
    return QStringConverter::System;
}

bool systemCodePageIsUtf8() {
    return GetACP() == CP_UTF8;
}

// Asked of the system in pieces that end after a whole character; without best-fit
// look-alikes, so that "?" and near misses count as not held.
bool systemCodePageHolds(QStringView text) {
    if (systemCodePageIsUtf8()) {
        return true;
    }
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype cut = std::min(at + kPiece, text.size());
        if (cut < text.size() && text[cut - 1].isHighSurrogate()) {
            ++cut;
        }
        const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16() + at);
        const int length = static_cast<int>(cut - at);
        BOOL usedDefault = FALSE;
        if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr,
                                &usedDefault) == 0 ||
            usedDefault) {
            return false;
        }
        at = cut;
    }
    return true;
}

// Straight through MultiByteToWideChar, as fromLocal8Bit goes: Qt 6.4's "System" decoder
// drops zero bytes when it is given its output buffer, and a decoded binary file has many.
// Every ANSI code page (and UTF-8) makes at most one UTF-16 unit of a byte. Pieces end
// after two bytes below 0x80: the second is a whole character in every code page, since
// a double-byte code page's trail byte, which may be below 0x80, follows a lead byte,
// which never is.
QString systemText(QByteArrayView bytes) {
    constexpr qsizetype kPiece = 64 * 1024 * 1024;
    QString text(bytes.size(), Qt::Uninitialized);
    preferLargePages(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    auto *const start = reinterpret_cast<wchar_t *>(text.data());
    wchar_t *end = start;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype cut = std::min(at + kPiece, bytes.size());
        while (cut < bytes.size() && (in[cut - 1] >= 0x80 || in[cut - 2] >= 0x80)) {
            ++cut;
        }
        const int length = static_cast<int>(cut - at);
        end += MultiByteToWideChar(CP_ACP, 0, bytes.data() + at, length, end, length);
        at = cut;
    }
    text.truncate(end - start);
    return text;
}

QString reasonText(const std::string &reason) {
    return QString::fromUtf8(reason);
}

}  // namespace kavrel::b64
