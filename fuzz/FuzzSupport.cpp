#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace kavrel::fuzz {

void require(bool condition, const char *property) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", property);
        std::abort();
    }
}

// In memory where the system offers a memory file system: on a disk, closing a replaced
// file starts writing it out, thousands of times a second here.
QString scratchParent() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

QString scratch(const char *name) {
    static QTemporaryDir dir(scratchParent() + QStringLiteral("/kavrel-fuzz-XXXXXX"));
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

}  // namespace kavrel::fuzz
