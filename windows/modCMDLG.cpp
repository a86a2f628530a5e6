#include "modCMDLG.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QTreeView>

#include "DialogCentring.h"

namespace modCMDLG {
namespace {

QPointer<kavrel::dialogs::DialogCentring> &dialogHook() {
    static QPointer<kavrel::dialogs::DialogCentring> hook;
    return hook;
}

// Each dialog opens where the last one was answered, as the system's dialogs do.
QString &lastFolder() {
    static QString folder;
    return folder;
}

// "*.b64", ".b64" and "b64" all mean the suffix "b64".
QString suffixOf(const QString &defaultExt) {
    QString suffix = defaultExt;
    while (suffix.startsWith(u'*') || suffix.startsWith(u'.')) {
        suffix.remove(0, 1);
    }
    return suffix;
}

// Every dialog starts from its own settings alone: nothing carries over from the
// previous one but the folder.
QString runDialog(QFileDialog &dialog, const QString &filter, const QString &defaultExt,
                  const QString &initialName = QString()) {
    // Qt's own dialog on every platform, so that the centring hook reaches it too.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(SetDialogFilter(filter));
    dialog.setDefaultSuffix(suffixOf(defaultExt));
    // After the filters: choosing a filter may rewrite the name in the box.
    if (!initialName.isEmpty()) {
        dialog.selectFile(initialName);
    }
    // The list's Size, Type and Date Modified columns as wide as what they show, the name
    // taking the rest, and the dialog wide enough for them all, as the platform's own
    // dialog shows them; Qt's would cut the dates short.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    const QFontMetrics metrics(dialog.font());
    dialog.resize(std::max(dialog.width(), metrics.averageCharWidth() * 120),
                  std::max(dialog.height(), metrics.height() * 28));
    if (dialog.exec() != QDialog::Accepted) {
        return QString();
    }
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty()) {
        return QString();
    }
    lastFolder() = QFileInfo(path).absolutePath();
    return QDir::toNativeSeparators(path);
}

}  // namespace

QString ShowOpenDialog(const QString &stTitle, const QString &stFilter, const QString &stDefExt) {
    QFileDialog dialog(nullptr, stTitle, lastFolder());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runDialog(dialog, stFilter, stDefExt);
}

QString ShowSaveDialog(const QString &stTitle, const QString &stFilter, const QString &stDefExt,
                       const QString &stDefFileName, const WrittenPath &writtenPath) {
    QString name = stDefFileName;
    for (;;) {
        QFileDialog dialog(nullptr, stTitle, lastFolder());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog would ask about the name chosen; the question belongs to the file
        // that will be written, which may be named otherwise.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QString chosen = runDialog(dialog, stFilter, stDefExt, name);
        if (chosen.isEmpty()) {
            return chosen;
        }
        const QFileInfo written(
            QDir::fromNativeSeparators(writtenPath ? writtenPath(chosen) : chosen));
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
        name = QFileInfo(QDir::fromNativeSeparators(chosen)).fileName();
    }
}

QStringList SetDialogFilter(const QString &stFilter) {
    QStringList filters;
    const QStringList parts = stFilter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

void InstallDialogHook() {
    if (dialogHook()) {
        return;
    }
    dialogHook() = new kavrel::dialogs::DialogCentring(qApp);
    qApp->installEventFilter(dialogHook());
}

void RemoveDialogHook() {
    delete dialogHook().data();
}

}  // namespace modCMDLG
