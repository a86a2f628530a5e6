// How this platform words what the program passes on from the system: the reason for a
// failed file operation, and the line ends of text written to a standard stream.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace kavrel::test {

// The reason the program gives for posixError (ENOENT or EACCES): strerror's text on
// POSIX systems, the text Windows has for its matching error there.
std::string systemReason(int posixError);

// The bytes as the system reads 8-bit text: QString::fromLocal8Bit, except on Windows,
// where Qt 6.4's conversion drops a zero byte at the end, so the system's own is asked.
QString localText(const QByteArray &bytes);

// Whether the system's code page is UTF-8 (Linux), not an ANSI code page (Windows).
bool systemCodePageIsUtf8();

// Messages and help as written to a standard stream, with LF line ends: Windows' C
// runtime writes them as CR LF.
QByteArray streamText(QByteArray written);

}  // namespace kavrel::test
