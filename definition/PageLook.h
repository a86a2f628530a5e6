// The parts of the page's style sheet that QTextBrowser does not draw by itself.
#pragma once

#include <QBrush>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <vector>

class QTextBrowser;

namespace kavrel::definition {

// The "64" disc and the dark band line of the page's picture, where no text may stand.
QRect discArea();
QRect bandLineArea();

// The body's colour and its picture drawn once at the top left, scrolling with the text
// (the document would tile the picture and drop the colour), the text laid out around
// the picture's disc and band line, and the hover colour of links. Lives as long as the
// browser it is given.
class PageLook : public QObject {
public:
    explicit PageLook(QTextBrowser *browser);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void adoptBackground();
    void layOutAroundPicture();
    void paintPicture();
    void hover(const QString &href);

    struct Span {
        int start, end;
        QBrush foreground;
    };
    QTextBrowser *browser_;
    QPixmap picture_;
    QString hovered_;
    std::vector<Span> hoverSpans_;
};

}  // namespace kavrel::definition
