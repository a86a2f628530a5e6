// The result viewer's views of a decoded result's bytes, beside its text: the option
// buttons that choose Text, Hex or Picture (Picture only for a picture Qt can read), the
// line that says what the view shows, and Save bytes, which writes the bytes to a file
// named in the Save dialog.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>

#include "ResultBytes.h"

class QLabel;
class QRadioButton;
class XPCmdButton;

namespace kavrel {

namespace forms {
class HexView;
class PictureView;
}  // namespace forms

enum class ByteView { Text = 0, Hex = 1, Picture = 2 };

class ByteViews : public QObject {
public:
    // Takes the window's controls by name. Without bytes, hides them all: the viewer then
    // shows text only.
    ByteViews(QWidget *window, QByteArray bytes, const QString &text);

    void show(ByteView view);
    ByteView shown() const { return m_shown; }
    bool offers(ByteView view) const;

private:
    void saveBytes();
    void sayWhatIsShown();

    QWidget *m_window;
    QByteArray m_bytes;
    bool m_text = true;
    PictureKind m_picture;
    ByteView m_shown = ByteView::Text;
    QWidget *m_textView;
    forms::HexView *m_hexView;
    forms::PictureView *m_pictureView;
    std::array<QRadioButton *, 3> m_options{};
    QLabel *m_info;
    XPCmdButton *m_save;
};

}  // namespace kavrel
