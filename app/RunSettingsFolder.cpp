#include "RunSettingsFolder.h"

#include <QDir>
#include <QSettings>

#include "QuickEnd.h"

namespace kavrel {
namespace {

// The one folder of this run, for the quick end's handler, which takes no arguments.
QString &currentFolder() {
    static QString folder;
    return folder;
}

void removeCurrentFolder() {
    if (!currentFolder().isEmpty()) {
        QDir(currentFolder()).removeRecursively();
    }
}

}  // namespace

RunSettingsFolder::RunSettingsFolder() {
    if (!m_folder.isValid()) {
        return;  // Qt's own place then: better than no file dialog history at all
    }
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, m_folder.path());
    }
    static const bool registered = (atQuickEnd(removeCurrentFolder), true);
    (void)registered;
    currentFolder() = m_folder.path();
}

RunSettingsFolder::~RunSettingsFolder() {
    currentFolder().clear();  // QTemporaryDir removes it
}

}  // namespace kavrel
