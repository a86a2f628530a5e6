// The windows' "Description|pattern|Description|pattern" filters in the forms the dialogs
// take them.
#pragma once

#include <QString>
#include <QStringList>

namespace kavrel::dialogs {

// Qt's name filters, "Description (pattern)". The pattern "*.*" stands for every file,
// also those without a dot in their names, as it does in the system's dialogs.
QStringList qtNameFilters(const QString &filter);

// The system dialogs' list: each description and pattern ended by a NUL character, and
// one more NUL after the last, so that the list ends in two.
QString systemFilterList(const QString &filter);

}  // namespace kavrel::dialogs
