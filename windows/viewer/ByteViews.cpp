#include "ByteViews.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "HexView.h"
#include "PictureView.h"
#include "XPCmdButton.h"
#include "clsBASE64.h"
#include "forms/Controls.h"
#include "modCMDLG.h"

namespace kavrel {
namespace {

QString pictureName(const PictureKind &picture) {
    return QStringLiteral("%1, %2 \u00d7 %3")
        .arg(QString::fromLatin1(picture.format.toUpper()))
        .arg(picture.size.width())
        .arg(picture.size.height());
}

}  // namespace

ByteViews::ByteViews(QWidget *window, QByteArray bytes, const QString &text)
    : QObject(window),
      m_window(window),
      m_bytes(std::move(bytes)),
      m_textView(forms::control<QPlainTextEdit>(window, QStringLiteral("txtView"))),
      m_hexView(forms::control<HexView>(window, QStringLiteral("hexView"))),
      m_pictureView(forms::control<PictureView>(window, QStringLiteral("picView"))),
      m_info(forms::control<QLabel>(window, QStringLiteral("lblViewInfo"))),
      m_save(forms::control<XPCmdButton>(window, QStringLiteral("cmdSaveBytes"))),
      m_saveCaption(m_save->caption()),
      m_job(new BackgroundJob(this)) {
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] = forms::control<QRadioButton>(window, QStringLiteral("optView(%1)").arg(i));
    }
    if (m_bytes.isEmpty()) {
        // An encoded result is text and nothing else.
        for (QWidget *control : {static_cast<QWidget *>(m_info), static_cast<QWidget *>(m_save)}) {
            control->hide();
        }
        for (QRadioButton *option : m_options) {
            option->hide();
        }
        return;
    }
    // Two short lines rather than one cut off: "Not text: 200,000,000 bytes".
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text = readsAsText(m_bytes, text);
    m_picture = pictureKind(m_bytes);
    QRadioButton *pictureOption = m_options[static_cast<std::size_t>(ByteView::Picture)];
    pictureOption->setEnabled(offers(ByteView::Picture));
    if (m_picture.tooLarge) {
        pictureOption->setToolTip(pictureName(m_picture) + QStringLiteral(": too large to show"));
    }
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                show(static_cast<ByteView>(i));
            }
        });
    }
    connect(m_save, &XPCmdButton::Click, this, &ByteViews::saveBytes);
    connect(m_job, &BackgroundJob::progress, this,
            [this](int percent, quint64) { say(QStringLiteral("Saving... %1%").arg(percent)); });
    connect(m_job, &BackgroundJob::finished, this, &ByteViews::saved);
    sayWhatIsShown();
}

bool ByteViews::offers(ByteView view) const {
    switch (view) {
        case ByteView::Text:
            return true;
        case ByteView::Hex:
            return !m_bytes.isEmpty();
        case ByteView::Picture:
            return !m_picture.format.isEmpty() && !m_picture.tooLarge;
    }
    return false;
}

void ByteViews::show(ByteView view) {
    if (!offers(view)) {
        return;
    }
    m_shown = view;
    m_options[static_cast<std::size_t>(view)]->setChecked(true);
    // The bytes go into a view the first time it shows: a view never chosen costs nothing.
    if (view == ByteView::Hex && m_hexView->bytes().isEmpty()) {
        m_hexView->setBytes(m_bytes);
    }
    if (view == ByteView::Picture && m_pictureView->image().isNull()) {
        m_pictureView->setImage(m_picture.image);
    }
    const std::array<QWidget *, 3> views{m_textView, m_hexView, m_pictureView};
    // The focus stays with the chooser, so that the arrow keys go on choosing; Shift+Tab
    // reaches the view.
    for (std::size_t i = 0; i < views.size(); ++i) {
        views[i]->setVisible(i == static_cast<std::size_t>(view));
    }
    if (!isSaving()) {
        sayWhatIsShown();
    }
}

// The line shows the words whole, or, where they would not fit, the size in short; the
// exact words are its tooltip then.
void ByteViews::say(const QString &text, const QString &whole) {
    m_info->setText(text);
    m_info->setToolTip(whole == text ? QString() : whole);
}

void ByteViews::sayWhatIsShown() {
    const QLocale locale;
    const QString exact = locale.toString(m_bytes.size()) + QStringLiteral(" bytes");
    const QString shortSize =
        m_bytes.size() < 1000 * 1000 ? exact : locale.formattedDataSize(m_bytes.size());
    switch (m_shown) {
        case ByteView::Text:
            if (m_picture.tooLarge) {
                say(pictureName(m_picture) + QStringLiteral(": too large to show"));
            } else if (m_text) {
                say(QString());
            } else {
                say(QStringLiteral("Not text: ") + shortSize, QStringLiteral("Not text: ") + exact);
            }
            break;
        case ByteView::Hex:
            say(shortSize, exact);
            break;
        case ByteView::Picture:
            say(pictureName(m_picture));
            break;
    }
}

void ByteViews::saveBytes() {
    if (isSaving()) {
        if (!stopSaving()) {
            return;  // too late: "Saved as" follows as soon as the file is in place
        }
        say(QStringLiteral("Not saved: ") + QFileInfo(m_savePath).fileName(),
            QStringLiteral("The save was cancelled; the file is as it was."));
        return;
    }
    const QString proposed =
        QStringLiteral("decoded.") +
        (m_picture.format.isEmpty()
             ? QStringLiteral("bin")
             : QString::fromLatin1(m_picture.format == "jpeg" ? "jpg" : m_picture.format));
    const QString path =
        modCMDLG::ShowSaveDialog(QStringLiteral("Save Decoded Bytes As..."),
                                 QStringLiteral("All Files (*.*)|*.*"), QString(), proposed);
    if (path.isEmpty()) {
        return;
    }
    m_savePath = path;
    // The writer has its own engine: it may outlive this window, stopped but stuck in the
    // system, and it reports its failure there.
    m_saver = std::make_shared<clsBASE64>();
    m_job->start([engine = m_saver, bytes = m_bytes, path](const BackgroundJob::Control &job) {
        return engine->SaveBytes(bytes, path, job.progress, job.publish);
    });
    m_save->setCaption(QStringLiteral("&Cancel"));
    say(QStringLiteral("Saving... 0%"));
}

void ByteViews::saved(bool written) {
    m_save->setCaption(m_saveCaption);
    const QString name = QFileInfo(m_savePath).fileName();
    if (written) {
        say(QStringLiteral("Saved as ") + name);
        return;
    }
    // The work has ended, so its engine is this window's to read.
    const QString why = m_saver ? m_saver->FileFailure() : QString();
    say(why.isEmpty() ? QStringLiteral("Not saved: ") + name : why);
}

bool ByteViews::stopSaving() {
    if (!m_job->stop()) {
        return false;
    }
    m_save->setCaption(m_saveCaption);
    return true;
}

}  // namespace kavrel
