/*
 * Stops the program through qFatal when a named control is missing, naming window, type and name.
 */
#include "forms/Controls.h"

#include <QtGlobal>

namespace kavrel::forms {

void missingControl(const QObject *window, const QString &name, const char *typeName) {
    qFatal("%s has no %s named \"%s\"", qPrintable(window->objectName()), typeName,
           qPrintable(name));
}

}  // namespace kavrel::forms
