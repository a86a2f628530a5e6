// A picture shown whole: scaled down to fit, never up, its proportions kept, centred.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace kavrel {

class PictureView : public QWidget {
public:
    explicit PictureView(QWidget *parent = nullptr);

    void setImage(QImage image);
    const QImage &image() const { return m_image; }
    // Where the picture stands in the view.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
    QPixmap m_scaled;  // made once per size, not at every paint
};

}  // namespace kavrel
