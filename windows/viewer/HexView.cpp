/*
 * Draws bytes as hex-dump rows on a scroll area whose vertical bar counts rows, not pixels, so its
 * value is the top row. setBytes sets the offset width, returns to the top, then fits the font and
 * sets the bars; resize and show redo those two steps in that order, since the bar ranges come
 * from the fitted font's metrics. paintEvent formats only the rows from topRow down through the
 * viewport, each with rowText.
 */
#include "HexView.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace kavrel {
namespace {

constexpr qint64 kRowBytes = 16;

char hexDigit(int value) {
    return "0123456789abcdef"[value & 0xF];
}

}  // namespace

HexView::HexView(QWidget *parent) : QAbstractScrollArea(parent) {
    // Columns line up only in a fixed-pitch font, at the size of the window's own.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_pointSize = font().pointSizeF();
    fixed.setPointSizeF(m_pointSize);
    setFont(fixed);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void HexView::setBytes(QByteArray bytes) {
    m_bytes = std::move(bytes);
    m_offsetDigits = 8;
    // Eight hex digits cover sizes up to 0xFFFFFFFF, and each further four bits of size adds one
    // digit: a size of 0x100000000 passes the loop once and gets nine.
    for (qint64 size = m_bytes.size(); size > 0xFFFFFFFFLL; size >>= 4) {
        ++m_offsetDigits;
    }
    verticalScrollBar()->setValue(0);
    fitFont();
    updateScrollBars();
    viewport()->update();
}

QString HexView::rowText(qint64 row) const {
    const qint64 start = row * kRowBytes;
    if (row < 0 || start >= m_bytes.size()) {
        return QString();
    }
    const qint64 end = std::min<qint64>(start + kRowBytes, m_bytes.size());
    // Row layout: offset, two spaces, sixteen "hh " groups with one extra space before the ninth,
    // a space, then sixteen characters, which makes the offset plus 68 characters used for the
    // width elsewhere.
    QString text = QString::number(start, 16).rightJustified(m_offsetDigits, u'0');
    text += u"  ";
    QString characters;
    for (qint64 i = start; i < start + kRowBytes; ++i) {
        if (i == start + 8) {
            text += u' ';
        }
        if (i < end) {
            const auto byte = static_cast<unsigned char>(m_bytes[i]);
            text += QLatin1Char(hexDigit(byte >> 4));
            text += QLatin1Char(hexDigit(byte));
            text += u' ';
            characters += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar(u'.');
        } else {
            // A short last row is padded three spaces per missing byte, so its characters column
            // lines up with the rows above.
            text += u"   ";
        }
    }
    return text + u' ' + characters;
}

int HexView::rowsInSight() const {
    // At least one row, so a tiny viewport never gives a zero page step.
    return std::max(1, viewport()->height() / fontMetrics().height());
}

qint64 HexView::topRow() const {
    return verticalScrollBar()->value();
}

void HexView::updateScrollBars() {
    // The bar's maximum is the last row that can stand at the top: 100 rows with 30 in sight give
    // 0..70. It is clamped because QScrollBar takes int.
    const qint64 last = std::max<qint64>(0, rowCount() - rowsInSight());
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<qint64>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(rowsInSight());
    verticalScrollBar()->setSingleStep(1);
    // The horizontal range is in pixels: a full row's width in the fixed font, less what the
    // viewport shows.
    const int width = fontMetrics().horizontalAdvance(QString(m_offsetDigits + 68, u'0'));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// A whole row in sight where it can be: the fixed font shrinks to fit the width, down to
// a size still easy to read; narrower views scroll sideways.
void HexView::fitFont() {
    const QString row(m_offsetDigits + 68, u'0');
    QFont fitted = font();
    // Steps down half a point at a time until a row plus an 8-pixel margin fits; if none fits it
    // stays at 6 points, and a window size below 6 leaves the font unchanged.
    for (qreal size = m_pointSize; size >= 6.0; size -= 0.5) {
        fitted.setPointSizeF(size);
        if (QFontMetrics(fitted).horizontalAdvance(row) + 8 <= viewport()->width()) {
            break;
        }
    }
    if (fitted != font()) {
        setFont(fitted);
    }
}

void HexView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    fitFont();
    updateScrollBars();
}

// A view given its bytes while hidden lays out its scroll bars only now, at its real size:
// the bar must be there at once, not after the first click.
void HexView::showEvent(QShowEvent *event) {
    QAbstractScrollArea::showEvent(event);
    fitFont();
    updateScrollBars();
    verticalScrollBar()->setVisible(true);
}

void HexView::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const int lineHeight = fontMetrics().height();
    // A 4-pixel left margin, shifted by the horizontal scroll.
    const int left = 4 - horizontalScrollBar()->value();
    const qint64 top = topRow();
    // One row past rowsInSight fills a partly visible bottom line; an empty rowText means the
    // bytes have ended.
    for (int i = 0; i <= rowsInSight(); ++i) {
        const QString row = rowText(top + i);
        if (row.isEmpty()) {
            break;
        }
        painter.drawText(left, i * lineHeight + fontMetrics().ascent(), row);
    }
}

void HexView::keyPressEvent(QKeyEvent *event) {
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_Down:
            // Going through the bar's actions keeps every move within its range.
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Up:
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_Home:
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            break;
        case Qt::Key_End:
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

}  // namespace kavrel
