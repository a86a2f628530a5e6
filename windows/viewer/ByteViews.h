// The result viewer's views of a decoded result's bytes, beside its text: the option
// buttons that choose Text, Hex or Picture (Picture only for a picture Qt can read and
// show), the line that says what the view shows, and Save bytes, which writes the bytes
// to a file named in the Save dialog, off the window's thread: the line shows how far it
// got, the button becomes Cancel meanwhile, and closing the viewer stops it. The Text view
// reads UTF-16 as such, and the line's and the text's context menus read the bytes in
// another encoding.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "ResultBytes.h"
#include "TextEncodings.h"
#include "work/BackgroundJob.h"

class QLabel;
class QMenu;
class clsBASE64;
class QRadioButton;
class XPCmdButton;

namespace kavrel {

class HexView;
class PictureView;

enum class ByteView { Text = 0, Hex = 1, Picture = 2 };

class ByteViews : public QObject {
public:
    // Takes the window's controls by name. Without bytes, hides them all: the viewer then
    // shows text only. `text` is the bytes as the Decode window read them, `mediaType` the
    // one the decoded text named for them; `showText` puts a new reading into the text box.
    ByteViews(QWidget *window, QByteArray bytes, const QString &text, QString mediaType,
              std::function<void(const QString &)> showText);

    void show(ByteView view);
    ByteView shown() const { return m_shown; }
    bool offers(ByteView view) const;

    // What the Text view shows: the result's text, or its bytes read as UTF-16 or in the
    // encoding chosen.
    const QString &text() const { return m_shownText; }
    // The encoding the Text view reads the bytes in.
    TextEncoding encoding();
    // Reads the bytes in that encoding and shows them in the Text view.
    void readAs(TextEncoding encoding);
    // Adds an entry for each encoding the bytes can be read in to a context menu, the one
    // shown checked; nothing for a result without bytes.
    void addReadings(QMenu *menu);

    // True while Save bytes writes.
    bool isSaving() const { return m_job->isRunning(); }
    // Stops a save under way; the file stays as it was. False when the stop came too late:
    // the file is being put in place, and the save's end says so.
    bool stopSaving();

private:
    void saveBytes();
    void saved(bool written);
    void sayWhatIsShown();
    void say(const QString &text, const QString &whole = QString());
    TextEncoding keptEncoding();

    QWidget *m_window;
    QByteArray m_bytes;
    QString m_kept;  // the text as the Decode window read the bytes
    QString m_mediaType;
    std::function<void(const QString &)> m_showText;
    QString m_shownText;
    bool m_keptIsText = true;
    bool m_text = true;        // the text shown reads as text
    bool m_openedText = true;  // the text shown at the start did
    // The encoding the text shown is in; none: the kept text, unless one was chosen.
    std::optional<TextEncoding> m_reading;
    bool m_chosen = false;
    std::optional<TextEncoding> m_keptEncoding;  // found when first asked
    PictureKind m_picture;
    ByteView m_shown = ByteView::Text;
    QWidget *m_textView;
    HexView *m_hexView;
    PictureView *m_pictureView;
    std::array<QRadioButton *, 3> m_options{};
    QLabel *m_info;
    XPCmdButton *m_save;
    QString m_saveCaption;
    BackgroundJob *m_job;
    std::shared_ptr<clsBASE64> m_saver;  // the engine of the last save
    QString m_savePath;
};

}  // namespace kavrel
