/*
 * Wraps a `QTemporaryDir` that lasts as long as the `TempDir`. `path` joins a name under it,
 * `write` creates or truncates a file there and returns its full path, and `entries` lists the
 * folder by name.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace kavrel::test {

TempDir::TempDir() {
    EXPECT_TRUE(dir_.isValid());
}

QString TempDir::path(const QString &name) const {
    return dir_.filePath(name);
}

QString TempDir::write(const QString &name, const QByteArray &content) const {
    const QString file = path(name);
    QFile f(file);
    // Reports failures through `EXPECT`, so the test goes on and the path is returned even when
    // nothing was written.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    EXPECT_EQ(f.write(content), content.size());
    return file;
}

QStringList TempDir::entries() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        // An unreadable file gives an empty array, which differs from an empty file only by the
        // failure recorded.
        return {};
    }
    return f.readAll();
}

}  // namespace kavrel::test
