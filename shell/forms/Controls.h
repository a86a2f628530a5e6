// Finding a window's controls by the names its definition table gives them. A name that
// is not there is a fault in the program, never a condition to handle: the look-up stops
// the program at once with the window's and the control's names.
#pragma once

#include <QObject>
#include <QString>

namespace kavrel::forms {

[[noreturn]] void missingControl(const QObject *window, const QString &name, const char *typeName);

// The control of that name and type inside the window.
template <typename T>
T *control(const QObject *window, const QString &name) {
    T *found = window->findChild<T *>(name);
    if (found == nullptr) {
        missingControl(window, name, T::staticMetaObject.className());
    }
    return found;
}

}  // namespace kavrel::forms
