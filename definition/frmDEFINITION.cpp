#include "frmDEFINITION.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

#include "ProgramWindows.h"
#include "ShellHelpers.h"
#include "XPCmdButton.h"
#include "forms/FormDefinition.h"
#include "forms/KeyPreview.h"
#include "forms/OwnedWindow.h"

using namespace kavrel;
using forms::ControlDef;
using forms::Kind;

namespace {

const forms::WindowDef kWindow{"Base64 Definition", 7815, 3765, ":/pictures/definition.jpg"};

// Name, kind, caption, left, top, width, height in twips.
const ControlDef kControls[] = {
    {"webDef", Kind::Browser, "", 90, 90, 7620, 2880},
    {"cmdClose", Kind::CommandButton, "Close", 6615, 3105, 1050, 510},
};

constexpr int kShowNormal = 1;

}  // namespace

frmDEFINITION::frmDEFINITION(QWidget *owner) : QDialog(owner, forms::ownedWindowFlags()) {
    setObjectName(QStringLiteral("frmDEFINITION"));
    setModal(true);
    forms::applyWindowDef(this, kWindow);
    forms::buildControls(this, kControls);
    new forms::KeyPreview(this, [this](QKeyEvent *key) {
        if (key->key() == Qt::Key_Escape) {
            Form_Unload();
            return true;
        }
        return false;
    });
    connect(webDef(), &QTextBrowser::anchorClicked, this, &frmDEFINITION::webDef_AnchorClicked);
    connect(findChild<XPCmdButton *>(QStringLiteral("cmdClose")), &XPCmdButton::Click, this,
            &frmDEFINITION::Form_Unload);
    // So that the main window's unload can close it while it is open.
    registerProgramWindow(ProgramWindow::Definition, this);
    Form_Load();
    forms::centreOnOwner(this);
}

frmDEFINITION::~frmDEFINITION() = default;

QTextBrowser *frmDEFINITION::webDef() const {
    return findChild<QTextBrowser *>(QStringLiteral("webDef"));
}

void frmDEFINITION::Form_Load() {
    setWindowTitle(QStringLiteral("Base64 Definition"));
    SetIcon(this, QStringLiteral("AAA"), false);
    LoadDefinitionPage(this);
}

void frmDEFINITION::webDef_AnchorClicked(const QUrl &url) {
    // The link stays unfollowed (the browser opens none itself); dropping the selection
    // the click left on it keeps the link free of a focus mark.
    QTextCursor cursor = webDef()->textCursor();
    cursor.clearSelection();
    webDef()->setTextCursor(cursor);
    const QString href = url.toString();
    if (definition::opensInShell(href)) {
        ShellOpen(href, kShowNormal);
    }
}

void frmDEFINITION::Form_Unload() {
    close();
}
