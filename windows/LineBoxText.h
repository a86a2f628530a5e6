// The text of a one-line box, of any length. A box lays its whole line out at every
// paint, so a long text would make the window crawl: the box shows the first part and
// the rest waits out of sight, unchanged, behind it. Edits in the box change the part it
// shows; replacing everything (select all, then type, delete, cut or paste) replaces the
// whole text, and copying everything copies the whole text.
#pragma once

#include <QObject>
#include <QString>

#include "BoxEditKeys.h"

class QLineEdit;

namespace kavrel {

class LineBoxText : public QObject {
public:
    explicit LineBoxText(QLineEdit *box);

    // Replaces the box's text; the cursor goes to its start.
    void setText(const QString &text);
    // The whole text: what the box shows and what waits behind it.
    QString text() const;
    // True when part of the text is out of sight.
    bool showsPart() const { return !m_rest.isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edit(BoxEdit what, bool allSelected);
    bool everythingSelected() const;
    void boxEdited();
    void noteShownPart();

    QLineEdit *m_box;
    QString m_rest;
    bool m_wasAllSelected = false;  // just before the box's latest edit
};

}  // namespace kavrel
