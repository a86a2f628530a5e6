// The platform's own Open and Save dialogs, and the hook that centres the platform's own
// dialog windows. Each platform has one file behind this.
#pragma once

#include <QString>

#include "FileDialogRequest.h"

namespace kavrel::dialogs {

// Shows the platform's file dialog for the request, modal to the active window. Returns
// the chosen full path with the platform's separators, or "" when the user cancels or
// the dialog fails. It never asks about replacing a file.
QString showFileDialog(const FileDialogRequest &request);

// Centres the platform's own dialog windows that the program's thread creates (not Qt's:
// modCMDLG centres those) on the primary screen, while installed. Installing twice keeps
// one hook; removing a removed hook does nothing.
void installSystemDialogHook();
void removeSystemDialogHook();

}  // namespace kavrel::dialogs
