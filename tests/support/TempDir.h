// A fresh folder per test, removed afterwards, with small helpers for file contents.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kavrel::test {

class TempDir {
public:
    TempDir();
    QString path(const QString &name) const;
    QString write(const QString &name, const QByteArray &content) const;
    // The files in the folder, hidden ones included (a stray temporary file shows here).
    QStringList entries() const;

private:
    QTemporaryDir dir_;
};

QByteArray readAll(const QString &path);

}  // namespace kavrel::test
