// Qt's own file dialog, where the platform's cannot be shown (Linux, and Windows under a
// Qt platform other than its own, such as offscreen).
#pragma once

#include <QString>

#include "FileDialogRequest.h"

namespace kavrel::dialogs {

// Shows the dialog modally. Returns the chosen full path with the platform's separators,
// or "" when the user cancels. It never asks about replacing a file.
QString showQtFileDialog(const FileDialogRequest &request);

}  // namespace kavrel::dialogs
