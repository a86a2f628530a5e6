/*
 * Windows forms of the platform text helpers. Reasons come from the system's message table, 8-bit
 * text goes through the ANSI code page with `MultiByteToWideChar`, and stream output has CR LF
 * folded to LF.
 */
#include "PlatformText.h"

#include <windows.h>

#include <cerrno>
#include <string>

namespace kavrel::test {

std::string systemReason(int posixError) {
    // Only `ENOENT` maps to the file-not-found message; any other value, `EACCES` included, gets
    // the access-denied one.
    const DWORD error = posixError == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // In UTF-8, as the program gives it.
    std::string reason = length > 0 && text != nullptr
                             ? QString::fromWCharArray(text, static_cast<int>(length)).toStdString()
                             : std::string();
    LocalFree(text);
    // The program drops the line end and full stop Windows' texts end with.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        // Trimming stops at the first other character, so a full stop inside the text stays.
        reason.pop_back();
    }
    return reason;
}

QString localText(const QByteArray &bytes) {
    // The wide buffer has one unit per byte and is then cut to the length the conversion reports.
    // A failed conversion reports 0 and gives an empty string.
    std::wstring text(static_cast<std::size_t>(bytes.size()), L'\0');
    const int length =
        MultiByteToWideChar(CP_ACP, 0, bytes.constData(), static_cast<int>(bytes.size()),
                            text.data(), static_cast<int>(text.size()));
    return QString::fromWCharArray(text.data(), length);
}

bool systemCodePageIsUtf8() {
    return GetACP() == CP_UTF8;
}

QByteArray streamText(QByteArray written) {
    // Every CR LF pair becomes LF; a lone CR stays.
    return written.replace("\r\n", "\n");
}

}  // namespace kavrel::test
