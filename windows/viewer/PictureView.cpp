/*
 * Shows one image centred, scaled down to fit with its proportions kept and never enlarged.
 * setImage and resizeEvent drop the cached pixmap, and paintEvent rescales it only when its size
 * differs from pictureRect's.
 */
#include "PictureView.h"

#include <QPainter>

namespace kavrel {

PictureView::PictureView(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

void PictureView::setImage(QImage image) {
    m_image = std::move(image);
    m_scaled = QPixmap();
    update();
}

QRect PictureView::pictureRect() const {
    if (m_image.isNull()) {
        return QRect();
    }
    QSize size = m_image.size();
    if (size.width() > width() || size.height() > height()) {
        // 400×100 in a 200×200 view becomes 200×50.
        size.scale(this->size(), Qt::KeepAspectRatio);
        // A thin picture (a line of pixels) stays at least one pixel thick.
        size = size.expandedTo(QSize(1, 1));
    }
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void PictureView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_scaled = QPixmap();
}

void PictureView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRect target = pictureRect();
    if (target.isEmpty()) {
        return;
    }
    if (m_scaled.size() != target.size()) {
        // pictureRect already kept the proportions, so the scaling fills the target exactly.
        m_scaled = QPixmap::fromImage(
            m_image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    painter.drawPixmap(target.topLeft(), m_scaled);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // Inset by one pixel so the right and bottom edges of the focus outline fall inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace kavrel
