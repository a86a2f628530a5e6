// The folder Qt's settings of this run go to. The program keeps no settings, yet Qt's
// file dialog saves its last folder and history in the user's configuration
// ("QtProject.conf"): they go here instead, and the folder goes when the program ends,
// whichever way it ends (Exit and the close box end at once, without destructors).
#pragma once

#include <QTemporaryDir>

namespace kavrel {

class RunSettingsFolder {
public:
    RunSettingsFolder();
    ~RunSettingsFolder();
    RunSettingsFolder(const RunSettingsFolder &) = delete;
    RunSettingsFolder &operator=(const RunSettingsFolder &) = delete;

private:
    QTemporaryDir m_folder;
};

}  // namespace kavrel
