// The stored settings of a control: values under keys, kept in the order written and
// read back with a default for a key that is missing.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kavrel {

class PropertyBag {
public:
    QVariant read(const QString &key, const QVariant &defaultValue) const;

    // Replaces the value of a key already written, else appends it.
    void write(const QString &key, const QVariant &value);

    bool contains(const QString &key) const;
    QStringList keys() const;

private:
    QList<QPair<QString, QVariant>> entries_;
};

}  // namespace kavrel
