#include "frmVIEW.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "BoxFiller.h"
#include "ProgramResult.h"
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

const forms::WindowDef kWindow{"Result Viewer", 7815, 3765, ":/pictures/window.jpg"};

// A layout table reads best with each control on its own lines, as written.
// clang-format off
const ControlDef kControls[] = {
    {.name = "txtView", .kind = Kind::TextBox, .caption = "", .left = 90, .top = 90,
     .width = 7620, .height = 2880, .foreColor = 0x00424242, .backColor = 0x007FC6FF, .tab = 0,
     .readOnly = true},
    {.name = "cmdClose", .kind = Kind::CommandButton, .caption = "Close", .left = 6615,
     .top = 3105, .width = 1050, .height = 510, .tab = 1},
};
// clang-format on

}  // namespace

frmVIEW::frmVIEW(QWidget *owner) : QDialog(owner, forms::ownedWindowFlags()) {
    setObjectName(QStringLiteral("frmVIEW"));
    setModal(true);
    forms::applyWindowDef(this, kWindow);
    forms::buildControls(this, kControls);
    connect(findChild<XPCmdButton *>(QStringLiteral("cmdClose")), &XPCmdButton::Click, this,
            &QWidget::close);
    forms::closeOnEscape(this);
    registerProgramWindow(ProgramWindow::Viewer, this);
    Form_Load();
    forms::centreOnOwner(this);
}

frmVIEW::~frmVIEW() = default;

void frmVIEW::Form_Load() {
    setWindowTitle(QStringLiteral("Result Viewer"));
    SetIcon(this, QStringLiteral("AAA"), false);
    m_text = stResult;
    findChild<QPlainTextEdit *>(QStringLiteral("txtView"))->setFocus();
}

// Filled once its controls are shown at their size: the first showing would lay out every
// line of a filled box again, seconds for a long result.
void frmVIEW::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_filler != nullptr) {
        return;
    }
    auto *view = findChild<QPlainTextEdit *>(QStringLiteral("txtView"));
    view->document()->setUndoRedoEnabled(false);  // nothing to undo in a read-only box
    m_filler = new BoxFiller(view);
    m_filler->fill(m_text);
}

bool frmVIEW::isFilled() const {
    return m_filler != nullptr && m_filler->isFilled();
}
