#include "ConversionWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextDocument>
#include <QUrl>

#include "ProgramResult.h"
#include "ShellHelpers.h"
#include "XPCmdButton.h"
#include "boxes/SourceText.h"
#include "forms/Controls.h"
#include "forms/KeyPreview.h"
#include "modCMDLG.h"
#include "modPATH.h"
#include "viewer/frmVIEW.h"

namespace kavrel {
namespace {

const QString kWaiting = QStringLiteral("Waithing for input...");

constexpr qsizetype kShortestFilePath = 6;
constexpr qsizetype kShortestText = 4;

// True for a drag of files or addresses: such a drag goes into a box as text only by
// mistake.
bool carriesUrls(const QMimeData *mime) {
    return mime != nullptr && mime->hasUrls();
}

// The one local file a drag from the desktop carries, or "".
QString droppedFile(const QMimeData *mime) {
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) {
        return QString();
    }
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile()) {
        return QString();
    }
    const QFileInfo file(url.toLocalFile());
    return file.isFile() ? QDir::toNativeSeparators(file.absoluteFilePath()) : QString();
}

}  // namespace

ConversionWindow::ConversionWindow(QWidget *owner, const ConversionDef &def)
    : OwnedWindow(owner, def.slot, def.window, conversionControls(def)), m_def(def) {
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] = forms::control<QRadioButton>(this, QLatin1String(def.options[i]));
    }
    m_fileBox = forms::control<QLineEdit>(this, QLatin1String(def.fileBox));
    m_urlBox = forms::control<QLineEdit>(this, QLatin1String(def.urlBox));
    m_textBox = forms::control<QPlainTextEdit>(this, QLatin1String(def.textBox));
    m_textText = new SourceText(m_textBox);
    m_urlText = new SourceText(m_urlBox);
    m_textText->setOnArrival([this] { selectSource(Source::Text); });
    m_urlText->setOnArrival([this] { selectSource(Source::Url); });
    m_job = new BackgroundJob(this);
    connect(m_job, &BackgroundJob::progress, this, &ConversionWindow::showFileProgress);
    connect(m_job, &BackgroundJob::finished, this, &ConversionWindow::fileConverted);
    m_status = forms::control<QLabel>(this, QStringLiteral("lblStatus"));
    m_copy = button("cmdCopy");
    m_view = button("cmdView");
    // The option buttons and boxes carry no caption of their own; assistive technology
    // names them after the labels beside them.
    const std::array<QWidget *, 3> boxes{m_fileBox, m_urlBox, m_textBox};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QString label =
            forms::control<QLabel>(this, QStringLiteral("lblMisc(%1)").arg(i))->text();
        m_options[i]->setAccessibleName(label);
        boxes[i]->setAccessibleName(label);
    }

    for (QRadioButton *option : m_options) {
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                opt_Click();
            }
        });
    }
    connect(button("cmdBrowse"), &XPCmdButton::Click, this, &ConversionWindow::cmdBrowse_Click);
    connect(button("cmdUrlPaste"), &XPCmdButton::Click, this, [this] { paste(Source::Url); });
    connect(button("cmdTextPaste"), &XPCmdButton::Click, this, [this] { paste(Source::Text); });
    connect(button(def.convertButton), &XPCmdButton::Click, this,
            &ConversionWindow::cmdConvert_Click);
    connect(m_copy, &XPCmdButton::Click, this, &ConversionWindow::cmdCopy_Click);
    connect(m_view, &XPCmdButton::Click, this, &ConversionWindow::cmdView_Click);
    connect(button("cmdClose"), &XPCmdButton::Click, this, &QWidget::close);

    // Focus entering a source's box (or Browse) chooses that source.
    for (QWidget *watched :
         {static_cast<QWidget *>(m_fileBox), static_cast<QWidget *>(button("cmdBrowse")),
          static_cast<QWidget *>(m_urlBox), static_cast<QWidget *>(m_textBox)}) {
        watched->installEventFilter(this);
    }
    m_status->installEventFilter(this);
    // A file dragged over any control is the window's: the boxes would take its address
    // as text.
    setAcceptDrops(true);
    for (QWidget *child : findChildren<QWidget *>()) {
        child->installEventFilter(this);
    }
    // Keys: Alt+F4 never closes the window; no other key is the window's.
    new forms::KeyPreview(this, nullptr);
    m_options[0]->setFocus();
}

ConversionWindow::~ConversionWindow() {
    modCMDLG::RemoveDialogHook();
}

QString ConversionWindow::boxText(Source source) const {
    switch (source) {
        case Source::File:
            return m_fileBox->text();
        case Source::Url:
            return m_urlText->text();
        case Source::Text:
            break;
    }
    return m_textText->text();
}

clsBASE64 &ConversionWindow::objBase64() {
    return *sharedBase64();
}

std::shared_ptr<clsBASE64> ConversionWindow::sharedBase64() {
    if (!m_objBase64) {
        m_objBase64 = std::make_shared<clsBASE64>();
    }
    return m_objBase64;
}

XPCmdButton *ConversionWindow::button(const char *name) const {
    return forms::control<XPCmdButton>(this, QLatin1String(name));
}

void ConversionWindow::setStatus(const QString &text, const QString &note) {
    m_status->setText(text);
    m_status->setToolTip(note);
    m_status->setAccessibleDescription(note);
}

void ConversionWindow::opt_Click() {
    setStatus(kWaiting);
    clearResult();
}

void ConversionWindow::selectSource(Source source) {
    // A file conversion under way keeps its status line.
    if (isConverting()) {
        return;
    }
    m_options[static_cast<std::size_t>(source)]->setChecked(true);
}

void ConversionWindow::cmdBrowse_Click() {
    m_fileBox->setText(browseForInput());
}

void ConversionWindow::paste(Source box) {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard->mimeData();
    if (mime == nullptr || !mime->hasText()) {
        return;
    }
    const QString text = clipboard->text();
    // A refused text leaves the box as it was: what the user had there is not lost to a
    // wrong clipboard.
    if (const QString why = refusedPaste(box, text); !why.isEmpty()) {
        Beep();
        setStatus(m_status->text(), why);
        return;
    }
    setBoxText(box, text);
    // The focus chooses the box's source; chosen here too for a window not yet active,
    // which gets the focus only later.
    if (box == Source::Url) {
        m_urlBox->setFocus(Qt::OtherFocusReason);
    } else {
        m_textBox->setFocus(Qt::OtherFocusReason);
    }
    selectSource(box);
}

void ConversionWindow::setBoxText(Source box, const QString &text) {
    (box == Source::Url ? m_urlText : m_textText)->setText(text);
}

void ConversionWindow::cmdConvert_Click() {
    if (m_options[0]->isChecked()) {
        convertFileSource();
    } else if (m_options[1]->isChecked()) {
        convertTextSource(Source::Url, m_def.urlSuccess, m_def.urlProblem, m_def.urlFailure);
    } else if (m_options[2]->isChecked()) {
        convertTextSource(Source::Text, m_def.textSuccess, m_def.textProblem, m_def.textFailure);
    }
}

void ConversionWindow::convertFileSource() {
    const QString inputPath = m_fileBox->text();
    if (inputPath.size() < kShortestFilePath) {
        Beep();
        return;
    }
    m_outputPath = chooseOutput(inputPath);
    if (m_outputPath.isEmpty()) {
        fileConverted(false);  // no name, no file: the conversion would refuse it at once
        return;
    }
    // The window goes on painting and answering while the file converts; Close stops it.
    setConverting(true);
    showFileProgress(0, 0);
    m_job->start(fileWork(inputPath, m_outputPath));
}

void ConversionWindow::showFileProgress(int percent, quint64 bytesRead) {
    const QString done = percent >= 0 ? QStringLiteral("%1%").arg(percent)
                                      : QLocale().formattedDataSize(static_cast<qint64>(bytesRead));
    setStatus(QString::fromUtf8(m_def.fileBusy) + done);
}

void ConversionWindow::fileConverted(bool written) {
    setConverting(false);
    // The conversion has ended, so its engine is the window's alone again.
    // A file that could not be read or written says why, as the system gave it.
    const QString failure = written ? QString() : objBase64().FileFailure();
    const char *success = written && m_def.fileProblem != nullptr && convertedWithProblem()
                              ? m_def.fileProblem
                              : m_def.fileSuccess;
    setStatus(written ? QString::fromUtf8(success) + modPATH::GetFileName(m_outputPath)
                      : QString::fromUtf8(m_def.fileFailure),
              m_outputPath.isEmpty() ? QString()
              : failure.isEmpty()    ? conversionNote()
                                     : failure);
}

// While a file converts, only Close is left to press: the other buttons, the sources and
// dropping a file wait for its end.
void ConversionWindow::setConverting(bool converting) {
    if (converting) {
        m_switchedOff.clear();
        for (const char *name : {"cmdBrowse", "cmdUrlPaste", "cmdTextPaste", m_def.convertButton,
                                 "cmdCopy", "cmdView"}) {
            XPCmdButton *each = button(name);
            if (each->isButtonEnabled()) {
                each->setButtonEnabled(false);
                m_switchedOff.push_back(each);
            }
        }
        setCursor(Qt::BusyCursor);
    } else {
        for (XPCmdButton *each : m_switchedOff) {
            each->setButtonEnabled(true);
        }
        m_switchedOff.clear();
        unsetCursor();
    }
    for (QRadioButton *option : m_options) {
        option->setEnabled(!converting);
    }
    setAcceptDrops(!converting);
}

void ConversionWindow::convertTextSource(Source source, const char *success, const char *problem,
                                         const char *failure) {
    const QString text = boxText(source);
    if (text.size() < kShortestText) {
        Beep();
        return;
    }
    bool ok = false;
    QString result = convertText(text, ok);
    if (ok) {
        // "successfully" only when nothing was let through.
        setStatus(
            QString::fromUtf8(problem != nullptr && convertedWithProblem() ? problem : success),
            conversionNote());
        keepResult(std::move(result), resultBytes(), resultMediaType());
    } else {
        setStatus(QString::fromUtf8(failure), conversionNote());
        clearResult();
    }
    setResultButtons(ok);
}

void ConversionWindow::setResultButtons(bool enabled) {
    m_copy->setButtonEnabled(enabled);
    m_view->setButtonEnabled(enabled);
}

void ConversionWindow::cmdCopy_Click() {
    if (stResult.size() < shortestCopy()) {
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(stResult);
    // A result is copied once; then neither Copy nor View has anything left to do.
    clearResult();
    setResultButtons(false);
}

void ConversionWindow::cmdView_Click() {
    if (stResult.isEmpty()) {
        Beep();
        return;
    }
    frmVIEW viewer(this);
    viewer.exec();
}

void ConversionWindow::lblStatus_Click() {
    QGuiApplication::clipboard()->setText(m_status->text());
}

bool ConversionWindow::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            // Coming back to the window is no choice of the user's.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason) {
                break;
            }
            if (watched == m_urlBox) {
                selectSource(Source::Url);
            } else if (watched == m_textBox) {
                selectSource(Source::Text);
            } else if (watched == m_fileBox || watched == button("cmdBrowse")) {
                selectSource(Source::File);
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (watched == m_status && mouse->button() == Qt::LeftButton &&
                m_status->rect().contains(mouse->position().toPoint())) {
                lblStatus_Click();
            }
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // One file is the window's, whatever it is dragged over; folders, several
            // files and addresses are nobody's, not text for a box.
            auto *drag = static_cast<QDropEvent *>(event);
            if (watched != this && carriesUrls(drag->mimeData())) {
                if (!isConverting() && !droppedFile(drag->mimeData()).isEmpty()) {
                    drag->acceptProposedAction();
                } else {
                    drag->ignore();
                }
                return true;
            }
            break;
        }
        case QEvent::Drop:
            if (watched != this && carriesUrls(static_cast<QDropEvent *>(event)->mimeData())) {
                auto *drop = static_cast<QDropEvent *>(event);
                if (!droppedFile(drop->mimeData()).isEmpty()) {
                    dropEvent(drop);
                } else {
                    drop->ignore();
                }
                return true;
            }
            break;
        default:
            break;
    }
    return OwnedWindow::eventFilter(watched, event);
}

void ConversionWindow::keyPressEvent(QKeyEvent *event) {
    // A dialog would close on Escape; this window stays.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    OwnedWindow::keyPressEvent(event);
}

void ConversionWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (!isConverting() && !droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// As Browse would: the file goes into the File box, and the File source is chosen.
void ConversionWindow::dropEvent(QDropEvent *event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty() || isConverting()) {
        return;
    }
    event->acceptProposedAction();
    m_fileBox->setText(path);
    selectSource(Source::File);
}

void ConversionWindow::Form_QueryUnload(bool &cancel) {
    // A file conversion under way stops and writes nothing; the window does not wait for
    // it, even where it is stuck in the system. One that is already putting its output in
    // place has written it: the window stays, to say so when it ends.
    if (!m_job->stop()) {
        cancel = true;
        return;
    }
    modCMDLG::RemoveDialogHook();
    m_objBase64.reset();
}

}  // namespace kavrel
