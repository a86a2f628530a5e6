/*
 * The entries sit in a list searched by exact key. Write replaces a value where it stands, so
 * keys() returns each key once, in the order it was first written.
 */
#include "PropertyBag.h"

namespace kavrel {

QVariant PropertyBag::read(const QString &key, const QVariant &defaultValue) const {
    for (const auto &entry : entries_) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    // A missing key yields the default without storing it.
    return defaultValue;
}

void PropertyBag::write(const QString &key, const QVariant &value) {
    for (auto &entry : entries_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries_.append({key, value});
}

bool PropertyBag::contains(const QString &key) const {
    for (const auto &entry : entries_) {
        if (entry.first == key) {
            return true;
        }
    }
    return false;
}

QStringList PropertyBag::keys() const {
    QStringList result;
    for (const auto &entry : entries_) {
        result << entry.first;
    }
    return result;
}

}  // namespace kavrel
