/*
 * Puts the dialogs declared in modCMDLG.h onto the shared dialog layer. Every suffix passes
 * through suffixOf first. The Save path loops between the dialog and a replace question until the
 * user cancels, accepts a free path or agrees to replace. The centring hook is one object owned by
 * the application and held by a guarded pointer, so deleting it clears the pointer.
 */
#include "modCMDLG.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include "DialogCentring.h"
#include "dialogs/DialogFilters.h"
#include "dialogs/SystemFileDialogs.h"

namespace modCMDLG {
namespace {

// Made on first use; QPointer turns null once the hook is deleted, so InstallDialogHook can
// install a new one after RemoveDialogHook.
QPointer<kavrel::dialogs::DialogCentring> &dialogHook() {
    static QPointer<kavrel::dialogs::DialogCentring> hook;
    return hook;
}

// "*.b64", ".b64" and "b64" all mean the suffix "b64".
QString suffixOf(const QString &defaultExt) {
    QString suffix = defaultExt;
    // Strips every leading '*' and '.': "*.b64" becomes ".b64", then "b64"; an empty string stays
    // empty.
    while (suffix.startsWith(u'*') || suffix.startsWith(u'.')) {
        suffix.remove(0, 1);
    }
    return suffix;
}

}  // namespace

QString ShowOpenDialog(const QString &stTitle, const QString &stFilter, const QString &stDefExt) {
    return kavrel::dialogs::showFileDialog({.save = false,
                                            .title = stTitle,
                                            .filter = stFilter,
                                            .defaultSuffix = suffixOf(stDefExt),
                                            .initialName = QString()});
}

QString ShowSaveDialog(const QString &stTitle, const QString &stFilter, const QString &stDefExt,
                       const QString &stDefFileName, const WrittenPath &writtenPath) {
    QString name = stDefFileName;
    for (;;) {
        // The dialog itself does not ask about the name chosen: the question belongs to
        // the file that will be written, which may be named otherwise.
        const QString chosen = kavrel::dialogs::showFileDialog({.save = true,
                                                                .title = stTitle,
                                                                .filter = stFilter,
                                                                .defaultSuffix = suffixOf(stDefExt),
                                                                .initialName = name});
        // An empty path means the user cancelled.
        if (chosen.isEmpty()) {
            return chosen;
        }
        // The path is normalised to forward slashes before QFileInfo looks at it.
        const QFileInfo written(
            QDir::fromNativeSeparators(writtenPath ? writtenPath(chosen) : chosen));
        // A broken symbolic link does not exist but would still be replaced, so it is asked about
        // too.
        if (!written.exists() && !written.isSymLink()) {
            return chosen;
        }
        // The words and the default answer of the dialog's own question.
        const QMessageBox::StandardButton answer =
            QMessageBox::warning(nullptr, stTitle,
                                 QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(written.fileName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            return chosen;
        }
        // Back to the dialog with just the chosen file's name, e.g. "C:\out\a.b64" gives "a.b64".
        name = QFileInfo(QDir::fromNativeSeparators(chosen)).fileName();
    }
}

QStringList SetDialogFilter(const QString &stFilter) {
    return kavrel::dialogs::qtNameFilters(stFilter);
}

void InstallDialogHook() {
    // Returning early keeps exactly one hook.
    if (dialogHook()) {
        return;
    }
    // Parented to the application, so it lives until removed or until the application ends.
    dialogHook() = new kavrel::dialogs::DialogCentring(qApp);
    qApp->installEventFilter(dialogHook());
    kavrel::dialogs::installSystemDialogHook();
}

void RemoveDialogHook() {
    // Deleting through a null pointer does nothing, so removing twice is harmless.
    delete dialogHook().data();
    kavrel::dialogs::removeSystemDialogHook();
}

}  // namespace modCMDLG
