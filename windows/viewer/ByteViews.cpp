#include "ByteViews.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "HexView.h"
#include "PictureView.h"
#include "SystemCodePage.h"
#include "TextBytes.h"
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

struct Reading {
    TextEncoding encoding;
    const char *name;   // the menu entry's objectName
    const char *entry;  // and its words
};

const Reading kReadings[] = {
    {TextEncoding::Utf8, "mnuTextAsUtf8", "Text as &UTF-8"},
    {TextEncoding::Utf16LE, "mnuTextAsUtf16LE", "Text as UTF-16&LE"},
    {TextEncoding::Utf16BE, "mnuTextAsUtf16BE", "Text as UTF-16&BE"},
    {TextEncoding::System, "mnuTextAsSystem", "Text as the &system code page"},
};

}  // namespace

ByteViews::ByteViews(QWidget *window, QByteArray bytes, const QString &text, QString mediaType,
                     std::function<void(const QString &)> showText)
    : QObject(window),
      m_window(window),
      m_bytes(std::move(bytes)),
      m_kept(text),
      m_mediaType(std::move(mediaType)),
      m_showText(std::move(showText)),
      m_shownText(text),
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
    m_keptIsText = readsAsText(m_bytes, text);
    m_text = m_keptIsText;
    // UTF-16 read as 8-bit text is a zero byte after every letter, never text.
    if (const std::optional<TextEncoding> order = utf16Order(m_bytes)) {
        m_reading = order;
        m_shownText = readBytes(m_bytes, *order);
        m_text = isReadableText(m_shownText);
    }
    m_openedText = m_text;
    // The line's own menu reads the bytes another way too, where the mouse is.
    m_info->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_info, &QLabel::customContextMenuRequested, this, [this](QPoint at) {
        QMenu menu(m_window);
        addReadings(&menu);
        menu.exec(m_info->mapToGlobal(at));
    });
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
    // A picture its text named as one (a data: URI's "image/png") opens as the picture.
    if (m_mediaType.startsWith(QStringLiteral("image/"), Qt::CaseInsensitive) &&
        offers(ByteView::Picture)) {
        show(ByteView::Picture);
        return;
    }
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

TextEncoding ByteViews::keptEncoding() {
    // As the engine reads decoded bytes: UTF-8 beyond ASCII as UTF-8, the rest through the
    // code page.
    if (!m_keptEncoding) {
        m_keptEncoding = b64::systemCodePageIsUtf8() ||
                                 b64::isUtf8BeyondAscii(m_bytes.constData(),
                                                        static_cast<std::size_t>(m_bytes.size()))
                             ? TextEncoding::Utf8
                             : TextEncoding::System;
    }
    return *m_keptEncoding;
}

TextEncoding ByteViews::encoding() {
    return m_reading ? *m_reading : keptEncoding();
}

void ByteViews::readAs(TextEncoding encoding) {
    if (m_bytes.isEmpty()) {
        return;
    }
    m_chosen = true;
    if (encoding != this->encoding()) {
        // The kept text is that reading already: no second copy of it.
        if (encoding == keptEncoding()) {
            m_reading.reset();
            m_shownText = m_kept;
            m_text = m_keptIsText;
        } else {
            m_reading = encoding;
            m_shownText = readBytes(m_bytes, encoding);
            m_text = isReadableText(m_shownText);
        }
        m_showText(m_shownText);
    }
    if (m_shown != ByteView::Text) {
        show(ByteView::Text);
    } else if (!isSaving()) {
        sayWhatIsShown();
    }
}

void ByteViews::addReadings(QMenu *menu) {
    if (m_bytes.isEmpty()) {
        return;
    }
    menu->addSeparator();
    auto *group = new QActionGroup(menu);
    const TextEncoding current = encoding();
    for (const Reading &reading : kReadings) {
        // Where the code page is UTF-8, it would read them as UTF-8 does.
        if (reading.encoding == TextEncoding::System && b64::systemCodePageIsUtf8()) {
            continue;
        }
        QAction *entry = menu->addAction(QString::fromLatin1(reading.entry));
        entry->setObjectName(QLatin1String(reading.name));
        entry->setCheckable(true);
        entry->setChecked(reading.encoding == current);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this,
                [this, encoding = reading.encoding] { readAs(encoding); });
    }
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
            } else if (m_reading || m_chosen) {
                // Read another way than the Decode window read it: the line says which.
                const QString name = encodingName(encoding());
                if (m_text) {
                    say(QStringLiteral("Text as ") + name);
                } else {
                    // Short, for two lines with the size.
                    const QString notText =
                        (encoding() == TextEncoding::System ? QStringLiteral("Code page") : name) +
                        QStringLiteral(", not text: ");
                    say(notText + shortSize, notText + exact);
                }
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
        QStringLiteral("decoded.") + extensionFor(m_bytes, m_mediaType, m_openedText);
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
