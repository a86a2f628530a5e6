#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "Base64Codec.h"
#include "Base64Kernels.h"

namespace kavrel::fuzz {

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

WholeDecode decodeWhole(const QByteArray &text) {
    QByteArray chars(text.size(), Qt::Uninitialized);
    chars.resize(static_cast<qsizetype>(b64::removeLineBreaks(
        text.constData(), static_cast<std::size_t>(text.size()), chars.data())));
    if (chars.isEmpty() || chars.size() % 4 != 0) {
        return {false, {}};
    }
    QByteArray bytes(chars.size() / 4 * 3, Qt::Uninitialized);
    b64::portableKernels().decodeQuads(chars.constData(), static_cast<std::size_t>(chars.size()),
                                       reinterpret_cast<std::uint8_t *>(bytes.data()));
    bytes.chop(b64::padCount(chars.constData(), static_cast<std::size_t>(chars.size())));
    return {true, bytes};
}

}  // namespace kavrel::fuzz
