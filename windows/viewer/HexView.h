// A read-only view of bytes as rows of sixteen: the offset, the bytes in hex and the
// printable ones as characters. It lays out only the rows in sight, so it opens and
// scrolls at once for hundreds of megabytes.
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>

namespace kavrel {

class HexView : public QAbstractScrollArea {
public:
    explicit HexView(QWidget *parent = nullptr);

    void setBytes(QByteArray bytes);
    const QByteArray &bytes() const { return m_bytes; }

    // One row as the view shows it: "00000010  41 42 ... 4f  50 ...  ABCD...".
    QString rowText(qint64 row) const;
    qint64 rowCount() const { return (m_bytes.size() + 15) / 16; }
    // The first row in sight.
    qint64 topRow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int rowsInSight() const;
    void updateScrollBars();
    void fitFont();

    QByteArray m_bytes;
    int m_offsetDigits = 8;
    qreal m_pointSize = 8;  // the window's, the largest the rows get
};

}  // namespace kavrel
