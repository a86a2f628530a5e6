#include "PageLook.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace kavrel::definition {
namespace {

// STYLE.CSS: the body's colour, and a link's colour under the mouse.
const QColor kPageColour(0xff, 0xcf, 0x91);
const QColor kHoverColour(0xff, 0xa1, 0x27);

}  // namespace

PageLook::PageLook(QTextBrowser *browser) : QObject(browser), browser_(browser) {
    QPalette palette = browser_->palette();
    palette.setColor(QPalette::Base, kPageColour);
    browser_->setPalette(palette);
    adoptBackground();
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        hoverSpans_.clear();
        hovered_.clear();
        adoptBackground();
    });
    browser_->viewport()->installEventFilter(this);
}

void PageLook::adoptBackground() {
    // The document turns the body's picture into a tiled background of its root frame;
    // take it from there and draw it ourselves.
    QTextFrame *root = browser_->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const QBrush background = format.background();
    if (background.style() == Qt::NoBrush) {
        return;
    }
    picture_ = background.texture();
    format.clearBackground();
    root->setFrameFormat(format);
}

bool PageLook::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
        case QEvent::Paint:
            // Under the text, which the browser paints after this.
            paintPicture();
            break;
        case QEvent::MouseMove:
            hover(browser_->anchorAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
            break;
        case QEvent::Leave:
            hover(QString());
            break;
        default:
            break;
    }
    return false;
}

void PageLook::paintPicture() {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(browser_->viewport());
    painter.drawPixmap(-browser_->horizontalScrollBar()->value(),
                       -browser_->verticalScrollBar()->value(), picture_);
}

void PageLook::hover(const QString &href) {
    if (href == hovered_) {
        return;
    }
    QTextDocument *document = browser_->document();
    for (const Span &span : hoverSpans_) {
        QTextCursor cursor(document);
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(span.foreground);
        cursor.mergeCharFormat(format);
    }
    hoverSpans_.clear();
    hovered_ = href;
    if (href.isEmpty()) {
        return;
    }
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat current = fragment.charFormat();
            if (current.isAnchor() && current.anchorHref() == href) {
                hoverSpans_.push_back({fragment.position(), fragment.position() + fragment.length(),
                                       current.foreground()});
            }
        }
    }
    for (const Span &span : hoverSpans_) {
        QTextCursor cursor(document);
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(kHoverColour);
        cursor.mergeCharFormat(format);
    }
}

}  // namespace kavrel::definition
