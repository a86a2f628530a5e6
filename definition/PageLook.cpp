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
#include <QTextLayout>
#include <QtMath>

#include "ProgramFont.h"

namespace kavrel::definition {
namespace {

// STYLE.CSS: the body's colour, and a link's colour under the mouse.
const QColor kPageColour(0xff, 0xcf, 0x91);
const QColor kHoverColour(0xff, 0xa1, 0x27);

// Where the page's picture has its "64" disc and its dark band line, in the page's own
// pixels: the text keeps left of the one and between its lines lets the other through.
constexpr int kDiscLeft = 399;
constexpr int kDiscGap = 6;
constexpr int kBandLineTop = 115;

}  // namespace

QRect discArea() {
    return {kDiscLeft, 4, 104, 104};
}

QRect bandLineArea() {
    return {0, kBandLineTop, 515, 2};
}

PageLook::PageLook(QTextBrowser *browser) : QObject(browser), browser_(browser) {
    QPalette palette = browser_->palette();
    palette.setColor(QPalette::Base, kPageColour);
    browser_->setPalette(palette);
    adoptBackground();
    layOutAroundPicture();
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        hoverSpans_.clear();
        hovered_.clear();
        adoptBackground();
        layOutAroundPicture();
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

void PageLook::layOutAroundPicture() {
    QTextDocument *document = browser_->document();
    // Lines as the program stacks them, 13 px apart at 8 pt.
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    QTextBlockFormat lines;
    lines.setLineHeight(lineMetrics(browser_->font()).pitch, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(lines);
    // Every line ends before the disc, however wide the browser.
    browser_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    browser_->setLineWrapColumnOrWidth(kDiscLeft - kDiscGap);
    // The band line runs through the gap between two lines, below one line's descenders
    // and above the next one's capitals: the text moves down until a gap lies there.
    QTextFrame *root = document->rootFrame();
    QTextFrameFormat frame = root->frameFormat();
    document->setTextWidth(kDiscLeft - kDiscGap);
    const QTextBlock first = document->begin();
    const QTextLayout *layout = first.layout();
    if (layout == nullptr || layout->lineCount() == 0) {
        return;
    }
    const QTextLine line = layout->lineAt(0);
    const int pitch = lineMetrics(browser_->font()).pitch;
    const int inkEnd = qCeil(layout->position().y() + line.y() + line.ascent() + line.descent());
    const int shift = ((kBandLineTop + 1 - inkEnd) % pitch + pitch) % pitch;
    frame.setTopMargin(frame.topMargin() + shift);
    root->setFrameFormat(frame);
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
