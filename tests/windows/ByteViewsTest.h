// The result viewer opened on a result as the Decode window leaves it, for the byte-view
// tests.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <memory>

#include "ConversionWindowTest.h"
#include "ProgramResult.h"
#include "forms/Controls.h"
#include "viewer/ByteViews.h"
#include "viewer/frmVIEW.h"

namespace kavrel::test {

inline QByteArray picture(const char *format) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

class ByteViews : public ::testing::Test {
protected:
    // Opens the viewer on a result, as the Decode window leaves it; the media type is the
    // one a data: URI named.
    void view(const QByteArray &bytes, const QString &mediaType = QString()) {
        viewer.reset();
        kavrel::keepResult(QString::fromLocal8Bit(bytes), bytes, mediaType);
        viewer = std::make_unique<frmVIEW>(&owner);
        ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    }
    template <class T>
    T *control(const char *name) const {
        return kavrel::forms::control<T>(viewer.get(), QLatin1String(name));
    }
    QRadioButton *option(kavrel::ByteView view) const {
        return control<QRadioButton>(
            QStringLiteral("optView(%1)").arg(static_cast<int>(view)).toLatin1().constData());
    }
    QString info() const { return control<QLabel>("lblViewInfo")->text(); }
    // True when the line shows all of its words.
    bool lineIsWhole() const {
        const QLabel *line = control<QLabel>("lblViewInfo");
        const QRect needed =
            line->fontMetrics().boundingRect(line->rect(), Qt::TextWordWrap, line->text());
        return line->rect().contains(needed);
    }

    QWidget owner;
    std::unique_ptr<frmVIEW> viewer;
};

}  // namespace kavrel::test
