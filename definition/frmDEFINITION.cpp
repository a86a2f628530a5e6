#include "frmDEFINITION.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

#include "ShellHelpers.h"
#include "XPCmdButton.h"
#include "forms/Controls.h"
#include "forms/KeyPreview.h"

using namespace kavrel;
using forms::ControlDef;
using forms::Kind;

namespace {

const forms::WindowDef kWindow{.name = "frmDEFINITION",
                               .caption = "Base64 Definition",
                               .backgroundPicture = ":/pictures/definition.jpg"};

// A layout table reads best with each control on its own lines, as written.
// clang-format off
const ControlDef kControls[] = {
    {.name = "webDef", .kind = Kind::Browser, .caption = "", .left = 90, .top = 90,
     .width = 7620, .height = 2880, .accessibleName = "Base64 definition"},
    {.name = "cmdClose", .kind = Kind::CommandButton, .caption = "Close", .left = 6615,
     .top = 3105, .width = 1050, .height = 510},
};
// clang-format on

}  // namespace

frmDEFINITION::frmDEFINITION(QWidget *owner)
    : OwnedWindow(owner, ProgramWindow::Definition, kWindow, kControls) {
    forms::closeOnEscape(this);
    connect(webDef(), &QTextBrowser::anchorClicked, this, &frmDEFINITION::webDef_AnchorClicked);
    connect(forms::control<XPCmdButton>(this, QStringLiteral("cmdClose")), &XPCmdButton::Click,
            this, &frmDEFINITION::Form_Unload);
    Form_Load();
}

frmDEFINITION::~frmDEFINITION() = default;

QTextBrowser *frmDEFINITION::webDef() const {
    return forms::control<QTextBrowser>(this, QStringLiteral("webDef"));
}

void frmDEFINITION::Form_Load() {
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
