// The file dialogs of the Encode and Decode windows (the system's own where the platform
// has them), and the hook that centres every dialog on the screen while one of those
// windows is open.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace modCMDLG {

// Asks for an existing file. Returns its full path, or "" when the user cancels.
QString ShowOpenDialog(const QString &stTitle, const QString &stFilter, const QString &stDefExt);

// The path a caller will write for the path chosen in the Save dialog.
using WrittenPath = std::function<QString(const QString &chosenPath)>;

// Asks for a file to write, starting with the default name. When the file that will be
// written (the chosen one, or what writtenPath makes of it) exists, asks once whether to
// replace it; No goes back to the dialog. Returns the chosen full path, or "" when the
// user cancels.
QString ShowSaveDialog(const QString &stTitle, const QString &stFilter, const QString &stDefExt,
                       const QString &stDefFileName, const WrittenPath &writtenPath = {});

// Turns "Description|pattern|Description|pattern" into the dialog's name filters. The
// pattern "*.*" stands for every file, also those without a dot in their names.
QStringList SetDialogFilter(const QString &stFilter);

// Starts and stops centring dialogs on the primary screen. Installing twice keeps one
// hook; removing a removed hook does nothing.
void InstallDialogHook();
void RemoveDialogHook();

}  // namespace modCMDLG
