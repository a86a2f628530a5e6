#include "frmVIEW.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "ByteViews.h"
#include "EncodedCopies.h"
#include "HexView.h"
#include "PictureView.h"
#include "ProgramResult.h"
#include "TextPieces.h"
#include "ViewFiller.h"
#include "XPCmdButton.h"
#include "boxes/BoxEditKeys.h"
#include "boxes/TextPreview.h"
#include "clsBASE64.h"
#include "forms/Controls.h"
#include "forms/KeyPreview.h"

using namespace kavrel;
using forms::ControlDef;
using forms::Kind;

namespace {

// The longest result the viewer shows whole.
constexpr qsizetype kLongestViewedText = 16 * 1024 * 1024;

const forms::WindowDef kWindow{
    .name = "frmVIEW", .caption = "Result Viewer", .backgroundPicture = ":/pictures/window.jpg"};

QWidget *makeHexView(QWidget *parent) {
    return new HexView(parent);
}

QWidget *makePictureView(QWidget *parent) {
    return new PictureView(parent);
}

// A layout table reads best with each control on its own lines, as written.
// clang-format off
const ControlDef kControls[] = {
    {.name = "txtView", .kind = Kind::TextBox, .caption = "", .left = 90, .top = 90,
     .width = 7620, .height = 2880, .foreColor = 0x00424242, .backColor = 0x007FC6FF, .tab = 0,
     .readOnly = true, .accessibleName = "Result"},
    // The views of a decoded result's bytes, in the text box's place, and their chooser;
    // hidden for a result that has no bytes of its own.
    {.name = "hexView", .kind = Kind::View, .caption = "", .left = 90, .top = 90,
     .width = 7620, .height = 2880, .foreColor = 0x00424242, .backColor = 0x007FC6FF, .tab = 1,
     .make = makeHexView, .accessibleName = "Result in hex"},
    {.name = "picView", .kind = Kind::View, .caption = "", .left = 90, .top = 90,
     .width = 7620, .height = 2880, .foreColor = 0x00424242, .backColor = 0x007FC6FF, .tab = 2,
     .make = makePictureView, .accessibleName = "Result as a picture"},
    {.name = "optView(0)", .kind = Kind::OptionButton, .caption = "&Text", .left = 90,
     .top = 3210, .width = 810, .height = 300, .foreColor = 0x00424242, .backColor = 0x00EFF8FF,
     .tab = 3, .selected = true},
    {.name = "optView(1)", .kind = Kind::OptionButton, .caption = "&Hex", .left = 960,
     .top = 3210, .width = 720, .height = 300, .foreColor = 0x00424242, .backColor = 0x00EFF8FF,
     .tab = 4},
    {.name = "optView(2)", .kind = Kind::OptionButton, .caption = "&Picture", .left = 1740,
     .top = 3210, .width = 990, .height = 300, .foreColor = 0x00424242, .backColor = 0x00EFF8FF,
     .tab = 5},
    {.name = "lblViewInfo", .kind = Kind::Label, .caption = "", .left = 2790, .top = 3105,
     .width = 1950, .height = 510, .foreColor = 0x00424242, .accessibleName = "What is shown"},
    {.name = "cmdSaveBytes", .kind = Kind::CommandButton, .caption = "&Save bytes...",
     .left = 4830, .top = 3105, .width = 1650, .height = 510, .tab = 6},
    {.name = "cmdClose", .kind = Kind::CommandButton, .caption = "Close", .left = 6615,
     .top = 3105, .width = 1050, .height = 510, .tab = 7},
};
// clang-format on

// The forms an encoded result can be copied in besides its own.
struct EncodedCopy {
    const char *name;   // the menu entry's objectName
    const char *entry;  // and its words
    QString (*form)(const QString &base64);
};

const EncodedCopy kEncodedCopies[] = {
    {"mnuCopyOneLine", "Copy as &one line", oneLine},
    {"mnuCopyUrlSafe", "Copy as URL-safe, &no padding", urlSafeUnpadded},
    {"mnuCopyDataUri", "Copy as &data: URI", dataUri},
};

}  // namespace

frmVIEW::frmVIEW(QWidget *owner)
    : OwnedWindow(owner, ProgramWindow::Viewer, kWindow, kControls),
      m_view(forms::control<QPlainTextEdit>(this, QStringLiteral("txtView"))) {
    connect(forms::control<XPCmdButton>(this, QStringLiteral("cmdClose")), &XPCmdButton::Click,
            this, &QWidget::close);
    forms::closeOnEscape(this);
    Form_Load();
}

frmVIEW::~frmVIEW() = default;

void frmVIEW::Form_Load() {
    m_byteViews = new ByteViews(this, stResultBytes, stResult, stResultMediaType,
                                [this](const QString &text) { showText(text); });
    m_text = m_byteViews->text();
    m_mayBeEncoded = stResultBytes.isEmpty();
    m_view->setFocus();
}

ByteViews &frmVIEW::byteViews() const {
    return *m_byteViews;
}

// Filled once its controls are shown at their size: the first showing would lay out every
// line of a filled box again, seconds for a long result.
void frmVIEW::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_filler != nullptr) {
        return;
    }
    m_view->document()->setUndoRedoEnabled(false);  // nothing to undo in a read-only box
    m_filler = new ViewFiller(m_view);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    fillBox();
}

void frmVIEW::showText(const QString &text) {
    m_text = text;
    if (m_filler != nullptr) {
        fillBox();
    }
}

void frmVIEW::fillBox() {
    m_preview = TextPreview();
    m_addedBreaks.clear();
    m_view->setToolTip(QString());
    m_view->setAccessibleDescription(QString());
    // A result of hundreds of megabytes would take as much again, and more, in the box:
    // the viewer shows its start and its end, and copies all of it.
    if (m_text.size() > kLongestViewedText) {
        m_preview = makePreview(m_text, BoxLines::Many);
        m_filler->fill(m_preview.shown);
        const QString note =
            QStringLiteral(
                "A result of %1 characters: the viewer shows its start and its end. "
                "Select all and copy to copy all of it.")
                .arg(QLocale().toString(m_text.size()));
        m_view->setToolTip(note);
        m_view->setAccessibleDescription(note);
        return;
    }
    // A line laid out whole at every paint would stall the window: the box shows long
    // lines broken, and copying takes the breaks out again.
    BrokenLines broken = breakLongLines(m_text);
    m_addedBreaks = std::move(broken.added);
    m_filler->fill(broken.text);
}

void frmVIEW::copySelection() const {
    const QTextCursor cursor = m_view->textCursor();
    if (!cursor.hasSelection()) {
        return;
    }
    if (!m_preview.shown.isEmpty()) {
        const qsizetype from =
            previewOffset(m_preview, m_text, cursor.selectionStart(), false, BoxLines::Many);
        const qsizetype to =
            previewOffset(m_preview, m_text, cursor.selectionEnd(), true, BoxLines::Many);
        QGuiApplication::clipboard()->setText(m_text.mid(from, to - from));
        return;
    }
    // The result's own characters between the ends: its line breaks as they are (CR LF,
    // lone CR or LF, where the box shows each as one break), the breaks the box added
    // left out.
    const qsizetype from = resultOffset(m_text, cursor.selectionStart(), m_addedBreaks);
    const qsizetype to = resultOffset(m_text, cursor.selectionEnd(), m_addedBreaks);
    QGuiApplication::clipboard()->setText(m_text.mid(from, to - from));
}

bool frmVIEW::eventFilter(QObject *watched, QEvent *event) {
    // Copying is always the window's: the box's own gives every line break as LF.
    if (event->type() == QEvent::KeyPress &&
        boxEditOf(static_cast<QKeyEvent *>(event)) == BoxEdit::Copy) {
        copySelection();
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = m_view->createStandardContextMenu(menuEvent->pos());
        m_byteViews->addReadings(menu);
        addEncodedCopies(menu);
        execBoxMenu(menu, menuEvent->globalPos(), [this](BoxEdit what) {
            if (what == BoxEdit::Copy) {
                copySelection();
            }
        });
        return true;
    }
    return OwnedWindow::eventFilter(watched, event);
}

// An encoded result (no bytes of its own, Base64 text) can be copied in other forms.
void frmVIEW::addEncodedCopies(QMenu *menu) {
    if (!m_encoded) {
        m_encoded = m_mayBeEncoded && clsBASE64().IsBase64(m_text);
    }
    if (!*m_encoded) {
        return;
    }
    menu->addSeparator();
    for (const EncodedCopy &copy : kEncodedCopies) {
        QAction *entry = menu->addAction(QString::fromLatin1(copy.entry));
        entry->setObjectName(QLatin1String(copy.name));
        connect(entry, &QAction::triggered, this,
                [this, form = copy.form] { QGuiApplication::clipboard()->setText(form(m_text)); });
    }
}

// A save under way stops and leaves the file as it was; the window does not wait for it.
// One that is already putting the file in place has written it: the window stays to say so.
void frmVIEW::Form_QueryUnload(bool &cancel) {
    cancel = !m_byteViews->stopSaving();
}

bool frmVIEW::isFilled() const {
    return m_filler != nullptr && m_filler->isFilled();
}
