// The encoding the system uses for 8-bit text (UTF-8 on Linux, the ANSI code page on
// Windows): the converter the text conversions use, and the decoded bytes read as text.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <string>

namespace kavrel::b64 {

// For QStringEncoder: Qt's direct converter where there is one.
QStringConverter::Encoding systemCodePage();

// True where the system's 8-bit text is UTF-8 (Linux; Windows set to UTF-8).
bool systemCodePageIsUtf8();

// True when the system code page has a byte sequence of its own for every character of
// the text: nothing would be replaced by "?" or a look-alike.
bool systemCodePageHolds(QStringView text);

// A failure's reason as the file layer gives it: the locale's bytes on POSIX (strerror),
// UTF-8 on Windows.
QString reasonText(const std::string &reason);

// The bytes as the system code page reads them, exactly as QString::fromLocal8Bit does,
// but into one result: fromLocal8Bit builds a second text of the whole size on the way,
// hundreds of megabytes for a big decoded text.
QString systemText(QByteArrayView bytes);

}  // namespace kavrel::b64
