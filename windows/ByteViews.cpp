/*
 * Binds the result window's named controls for viewing decoded bytes. Without bytes it hides the
 * chooser, the info line and Save, which leaves the text view alone. With bytes it judges whether
 * they read as text and what picture they hold, enables Picture only for a readable picture, and
 * lets each option button call show. show fills the hex or picture view the first time it appears,
 * makes only that view visible and rewrites the info line, which saveBytes also uses to report its
 * result.
 */
#include "ByteViews.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "XPCmdButton.h"
#include "clsBASE64.h"
#include "forms/Controls.h"
#include "forms/HexView.h"
#include "forms/PictureView.h"
#include "modCMDLG.h"

namespace kavrel {

ByteViews::ByteViews(QWidget *window, QByteArray bytes, const QString &text)
    : QObject(window),
      m_window(window),
      m_bytes(std::move(bytes)),
      m_textView(forms::control<QPlainTextEdit>(window, QStringLiteral("txtView"))),
      m_hexView(forms::control<forms::HexView>(window, QStringLiteral("hexView"))),
      m_pictureView(forms::control<forms::PictureView>(window, QStringLiteral("picView"))),
      m_info(forms::control<QLabel>(window, QStringLiteral("lblViewInfo"))),
      m_save(forms::control<XPCmdButton>(window, QStringLiteral("cmdSaveBytes"))) {
    // The buttons optView(0) to optView(2) line up with the ByteView values, which both the
    // toggled lambdas and show rely on.
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] = forms::control<QRadioButton>(window, QStringLiteral("optView(%1)").arg(i));
    }
    // Returns before any connection is made, so no option or Save click can act, and m_shown stays
    // Text.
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
    m_text = readsAsText(m_bytes, text);
    m_picture = pictureKind(m_bytes);
    // Only Picture can be disabled; once bytes exist, Text and Hex are always offered.
    m_options[static_cast<std::size_t>(ByteView::Picture)]->setEnabled(offers(ByteView::Picture));
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        // toggled fires for the button switched off as well as the one switched on; only the one
        // switched on acts, and i is captured by value.
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                show(static_cast<ByteView>(i));
            }
        });
    }
    connect(m_save, &XPCmdButton::Click, this, &ByteViews::saveBytes);
    sayWhatIsShown();
}

bool ByteViews::offers(ByteView view) const {
    switch (view) {
        case ByteView::Text:
            return true;
        case ByteView::Hex:
            return !m_bytes.isEmpty();
        case ByteView::Picture:
            return !m_picture.format.isEmpty();
    }
    // Reached only for a value outside the enum.
    return false;
}

void ByteViews::show(ByteView view) {
    // A refused view, such as Picture when no picture could be read, leaves the view, the buttons
    // and the info line as they were.
    if (!offers(view)) {
        return;
    }
    m_shown = view;
    // When the button is not yet checked, this emits toggled and calls show once more inside
    // itself; there the button is already checked, so the nesting stops after one level.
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
    sayWhatIsShown();
}

void ByteViews::sayWhatIsShown() {
    const QLocale locale;
    const QString size = locale.toString(m_bytes.size()) + QStringLiteral(" bytes");
    switch (m_shown) {
        case ByteView::Text:
            // Empty for readable text; otherwise something like "Not text: 1,234 bytes", with the
            // locale's digit grouping.
            m_info->setText(m_text ? QString() : QStringLiteral("Not text: ") + size);
            break;
        case ByteView::Hex:
            m_info->setText(size);
            break;
        case ByteView::Picture:
            // For example "PNG, 640 × 480".
            m_info->setText(QStringLiteral("%1, %2 \u00d7 %3")
                                .arg(QString::fromLatin1(m_picture.format.toUpper()))
                                .arg(m_picture.image.width())
                                .arg(m_picture.image.height()));
            break;
    }
}

void ByteViews::saveBytes() {
    // Proposes "decoded.jpg" for JPEG, "decoded.png" for PNG, and "decoded.bin" when the bytes are
    // not a picture.
    const QString proposed =
        QStringLiteral("decoded.") +
        (m_picture.format.isEmpty()
             ? QStringLiteral("bin")
             : QString::fromLatin1(m_picture.format == "jpeg" ? "jpg" : m_picture.format));
    const QString path =
        modCMDLG::ShowSaveDialog(QStringLiteral("Save Decoded Bytes As..."),
                                 QStringLiteral("All Files (*.*)|*.*"), QString(), proposed);
    // An empty path means the dialog was cancelled, so nothing is written and the info line stays
    // as it was.
    if (path.isEmpty()) {
        return;
    }
    const QString name = QFileInfo(path).fileName();
    // The info line reports the outcome with the file name only, not the whole path.
    m_info->setText(clsBASE64().SaveBytes(m_bytes, path) ? QStringLiteral("Saved as ") + name
                                                         : QStringLiteral("Not saved: ") + name);
}

}  // namespace kavrel
