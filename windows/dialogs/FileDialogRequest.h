// What the Encode and Decode windows ask of a file dialog, whichever dialog answers it.
#pragma once

#include <QString>

namespace kavrel::dialogs {

struct FileDialogRequest {
    bool save = false;
    QString title;
    // "Description|pattern|Description|pattern", as the windows write it.
    QString filter;
    // The suffix added to a name typed without one: "b64", never "*.b64" or ".b64".
    QString defaultSuffix;
    // The name the dialog starts with in its file-name box.
    QString initialName;
};

}  // namespace kavrel::dialogs
