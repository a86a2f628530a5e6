// The result viewer's views of a decoded result's bytes, beside its text: the option
// buttons that choose Text, Hex or Picture (Picture only for a picture Qt can read and
// show), the line that says what the view shows, and Save bytes, which writes the bytes
// to a file named in the Save dialog, off the window's thread: the line shows how far it
// got, the button becomes Cancel meanwhile, and closing the viewer stops it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "ResultBytes.h"
#include "work/BackgroundJob.h"

class QLabel;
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
    // shows text only.
    ByteViews(QWidget *window, QByteArray bytes, const QString &text);

    void show(ByteView view);
    ByteView shown() const { return m_shown; }
    bool offers(ByteView view) const;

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

    QWidget *m_window;
    QByteArray m_bytes;
    bool m_text = true;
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
