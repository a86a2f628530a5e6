#include "QtFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

#include "DialogFilters.h"

namespace kavrel::dialogs {
namespace {

// Each dialog opens where the last one was answered, as the system's dialogs do.
QString &lastFolder() {
    static QString folder;
    return folder;
}

}  // namespace

// Every dialog starts from its own settings alone: nothing carries over from the
// previous one but the folder.
QString showQtFileDialog(const FileDialogRequest &request) {
    QFileDialog dialog(nullptr, request.title, lastFolder());
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Whether to replace is asked about the file that will be written, by the caller.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Qt's own dialog, never the desktop's through Qt, so that the centring hook reaches
    // it too.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(qtNameFilters(request.filter));
    dialog.setDefaultSuffix(request.defaultSuffix);
    // After the filters: choosing a filter may rewrite the name in the box.
    if (!request.initialName.isEmpty()) {
        dialog.selectFile(request.initialName);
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

}  // namespace kavrel::dialogs
