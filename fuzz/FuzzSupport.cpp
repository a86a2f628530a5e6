#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace kavrel::fuzz {
namespace {

// The value of one alphabet character; zero bits for anything else, "=" included.
unsigned sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<unsigned>(c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned>(c - 'a' + 26);
    }
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0' + 52);
    }
    if (c == '+') {
        return 62;
    }
    return c == '/' ? 63 : 0;
}

}  // namespace

void require(bool condition, const char *property) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", property);
        std::abort();
    }
}

QString scratch(const char *name) {
    static QTemporaryDir dir;
    require(dir.isValid(), "scratch folder");
    return dir.filePath(QString::fromLatin1(name));
}

b64::Endpoint endpoint(const QString &path) {
    return b64::Endpoint::file(QFile::encodeName(path).toStdString());
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opens");
    require(file.write(bytes) == bytes.size(), "scratch file written");
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "output file opens");
    return file.readAll();
}

QByteArray stretched(const QByteArray &input, qsizetype reach) {
    if (input.isEmpty() || input.size() >= reach) {
        return input;
    }
    return input.repeated((reach + input.size() - 1) / input.size());
}

WholeDecode referenceDecode(const QByteArray &text) {
    QByteArray chars = text;
    chars.replace('\r', QByteArray()).replace('\n', QByteArray());
    if (chars.isEmpty() || chars.size() % 4 != 0) {
        return {false, {}};
    }
    QByteArray bytes;
    for (qsizetype at = 0; at < chars.size(); at += 4) {
        const unsigned group = sextet(chars[at]) << 18 | sextet(chars[at + 1]) << 12 |
                               sextet(chars[at + 2]) << 6 | sextet(chars[at + 3]);
        bytes += static_cast<char>(group >> 16);
        bytes += static_cast<char>(group >> 8 & 0xFF);
        bytes += static_cast<char>(group & 0xFF);
    }
    bytes.chop(chars.contains("==") ? 2 : chars.contains('=') ? 1 : 0);
    return {true, bytes};
}

}  // namespace kavrel::fuzz
