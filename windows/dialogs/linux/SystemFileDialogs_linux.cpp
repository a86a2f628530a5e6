// Linux: the program's file dialog is Qt's own, which the Qt side of the centring hook
// places; the desktop's dialogs (portals, GTK) live in other processes, out of its reach.
#include "../SystemFileDialogs.h"

#include "../QtFileDialog.h"

namespace kavrel::dialogs {

QString showFileDialog(const FileDialogRequest &request) {
    return showQtFileDialog(request);
}

// No dialog window of this process is the platform's own.
void installSystemDialogHook() {}
void removeSystemDialogHook() {}

}  // namespace kavrel::dialogs
