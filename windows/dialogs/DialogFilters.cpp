/*
 * Turns the windows' "Description|pattern" filters into Qt's name filters and the system dialogs'
 * NUL-separated list.
 */
#include "DialogFilters.h"

namespace kavrel::dialogs {

QStringList qtNameFilters(const QString &filter) {
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // Parts go in pairs; a final description without a pattern is dropped. "All|*.*" gives "All
    // (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QString systemFilterList(const QString &filter) {
    QString list = filter;
    // Each '|' becomes one NUL, which QString keeps inside the string.
    list.replace(u'|', QChar(u'\0'));
    list.append(QChar(u'\0'));
    list.append(QChar(u'\0'));
    return list;
}

}  // namespace kavrel::dialogs
