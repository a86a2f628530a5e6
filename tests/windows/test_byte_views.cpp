// The result viewer's views of decoded bytes: which views a result gets, the hex rows,
// the picture, the keyboard, and Save bytes writing exactly the decoded bytes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "ByteViewsTest.h"
#include "ConversionWindowTest.h"
#include "ModalAnswer.h"
#include "PlatformText.h"
#include "ProgramResult.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "XPCmdButton.h"
#include "clsBASE64.h"
#include "forms/Controls.h"
#include "frmDECODE.h"
#include "viewer/ByteViews.h"
#include "viewer/HexView.h"
#include "viewer/PictureView.h"
#include "viewer/frmVIEW.h"

using kavrel::ByteView;
using kavrel::stResult;
using kavrel::stResultBytes;
using kavrel::forms::control;
using kavrel::test::answerModal;
using kavrel::test::click;

using kavrel::test::ByteViews;
using kavrel::test::picture;

namespace {

struct OfferCase {
    const char *name;
    QByteArray bytes;
    bool picture;
    const char *textInfo;     // the line beside the chooser in the text view
    const char *pictureInfo;  // and in the picture view
    bool utf8Only = false;    // bytes that only UTF-8 cannot read as text
};

TEST_F(ByteViews, EachResultGetsTheViewsItCanUse) {
    const OfferCase cases[] = {
        {"text", "plain words\r\nand a tab\t", false, "", nullptr},
        {"bytes that are not text", QByteArray("\x00\x01\x02zz", 5), false, "Not text: 5 bytes",
         nullptr},
        {"not in the code page", "\xff\xfe", false, "Not text: 2 bytes", nullptr, true},
        {"PNG", picture("PNG"), true, "Not text: ", "PNG, 3 \u00d7 2"},
        {"JPEG", picture("JPEG"), true, "Not text: ", "JPEG, 3 \u00d7 2"},
        {"BMP", picture("BMP"), true, "Not text: ", "BMP, 3 \u00d7 2"},
        {"a broken PNG header", picture("PNG").left(10), false, "Not text: 10 bytes", nullptr},
    };
    for (const OfferCase &c : cases) {
        if (c.utf8Only && !kavrel::test::systemCodePageIsUtf8()) {
            continue;
        }
        view(c.bytes);
        EXPECT_TRUE(control<QPlainTextEdit>("txtView")->isVisible()) << c.name << ": text first";
        EXPECT_TRUE(option(ByteView::Hex)->isEnabled()) << c.name;
        EXPECT_EQ(option(ByteView::Picture)->isEnabled(), c.picture) << c.name;
        const QString textInfo = QString::fromUtf8(c.textInfo);
        EXPECT_TRUE(textInfo.isEmpty() ? info().isEmpty() : info().startsWith(textInfo))
            << c.name << ": " << info().toStdString();
        if (c.picture) {
            click(option(ByteView::Picture));
            EXPECT_EQ(info(), c.pictureInfo) << c.name;
            const auto *pictureView = control<kavrel::PictureView>("picView");
            EXPECT_TRUE(pictureView->isVisible()) << c.name;
            EXPECT_EQ(pictureView->image().size(), QSize(3, 2)) << c.name;
            EXPECT_FALSE(control<QPlainTextEdit>("txtView")->isVisible()) << c.name;
        }
    }
}

TEST_F(ByteViews, WebPAndGifWhereQtReadsThem) {
    for (const char *format : {"WEBP", "GIF"}) {
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower())) {
            continue;  // Qt writes no GIF; a machine without the plugins reads no WebP
        }
        view(picture(format));
        click(option(ByteView::Picture));
        EXPECT_EQ(info(), QString::fromLatin1(format) + QStringLiteral(", 3 \u00d7 2"));
    }
}

// A result with no bytes of its own (an encoded one) keeps the viewer as it always was.
TEST_F(ByteViews, AnEncodedResultShowsTextOnly) {
    viewer.reset();
    kavrel::keepResult(clsBASE64().Encode("some text to encode"));
    viewer = std::make_unique<frmVIEW>(&owner);
    ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    for (const char *name :
         {"optView(0)", "optView(1)", "optView(2)", "cmdSaveBytes", "lblViewInfo"}) {
        EXPECT_FALSE(control<QWidget>(name)->isVisible()) << name;
    }
    QTest::keyClick(control<QPlainTextEdit>("txtView"), Qt::Key_Tab);
    EXPECT_TRUE(control<QWidget>("cmdClose")->hasFocus()) << "Close is next, as before";
}

TEST_F(ByteViews, HexRowsAndTheKeyboard) {
    QByteArray bytes;
    for (int i = 0; i < 40; ++i) {
        bytes.append(static_cast<char>(i * 7 + 30));
    }
    view(bytes);
    // From the text, Tab reaches the chooser; the arrow keys choose.
    QTest::keyClick(control<QPlainTextEdit>("txtView"), Qt::Key_Tab);
    ASSERT_TRUE(option(ByteView::Text)->hasFocus());
    QTest::keyClick(option(ByteView::Text), Qt::Key_Right);
    auto *hex = control<kavrel::HexView>("hexView");
    EXPECT_TRUE(option(ByteView::Hex)->isChecked());
    EXPECT_TRUE(hex->isVisible());
    // Its scroll bar is there at once, inside the view.
    const QScrollBar *bar = hex->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(hex->rect().contains(bar->mapTo(hex, bar->rect().bottomRight())))
        << bar->mapTo(hex, QPoint()).x() << "," << bar->mapTo(hex, QPoint()).y() << " "
        << bar->width() << "x" << bar->height() << " in " << hex->width() << "x" << hex->height();
    EXPECT_TRUE(option(ByteView::Hex)->hasFocus()) << "the arrows go on choosing";
    EXPECT_EQ(info(), "40 bytes");
    EXPECT_EQ(hex->rowCount(), 3);
    EXPECT_EQ(hex->rowText(0),
              "00000000  1e 25 2c 33 3a 41 48 4f  56 5d 64 6b 72 79 80 87  "
              ".%,3:AHOV]dkry..");
    EXPECT_EQ(hex->rowText(2),
              "00000020  fe 05 0c 13 1a 21 28 2f                           .....!(/");
    EXPECT_EQ(hex->rowText(3), "");
    // Shift+Tab reaches the view, whose keys scroll it.
    QTest::keyClick(option(ByteView::Hex), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(hex->hasFocus());
    // Alt+T goes back to the text.
    QTest::keyClick(hex, Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return control<QPlainTextEdit>("txtView")->isVisible(); }, 5000))
        << "Text chosen: " << option(ByteView::Text)->isChecked()
        << ", hex shown: " << hex->isVisible();
    EXPECT_FALSE(hex->isVisible());
}

TEST_F(ByteViews, SaveBytesWritesTheDecodedBytes) {
    kavrel::test::TempDir dir;
    const QByteArray png = picture("PNG");
    view(png);
    QString proposed;
    answerModal<QFileDialog>([&](QFileDialog *d) {
        proposed = kavrel::test::nameShown(d);
        kavrel::test::choose(d, dir.path("saved.png"));
    });
    click(control<XPCmdButton>("cmdSaveBytes"));
    EXPECT_EQ(proposed, "decoded.png");
    ASSERT_TRUE(QTest::qWaitFor([this] { return info() == "Saved as saved.png"; }, 10000))
        << "the line says \"" << info().toStdString() << '"';
    EXPECT_EQ(control<XPCmdButton>("cmdSaveBytes")->caption(), "&Save bytes...");
    EXPECT_EQ(kavrel::test::readAll(dir.path("saved.png")), png);
}

// A GIF that promises a picture of that size, with one pixel's data.
QByteArray gifOfSize(quint16 width, quint16 height) {
    QByteArray gif("GIF89a");
    const auto size = [&gif](quint16 w, quint16 h) {
        for (const quint16 v : {w, h}) {
            gif += static_cast<char>(v & 0xFF);
            gif += static_cast<char>(v >> 8);
        }
    };
    size(width, height);
    gif += QByteArray("\x00\x00\x00\x2c\x00\x00\x00\x00", 8);
    size(width, height);
    gif += QByteArray("\x00\x02\x02\x44\x01\x00\x3b", 7);
    return gif;
}

// The line says all it has to say, a picture too large to show says why it is not offered,
// and a picture one pixel thin still shows.
TEST_F(ByteViews, TheLineIsWholeAndEveryPictureShowsOrSaysWhyNot) {
    const auto whole = [this] {
        const QLabel *line = control<QLabel>("lblViewInfo");
        const QRect needed =
            line->fontMetrics().boundingRect(line->rect(), Qt::TextWordWrap, line->text());
        return line->rect().contains(needed);
    };
    view(QByteArray(20'000'000, '\x01'));
    EXPECT_TRUE(whole()) << info().toStdString();
    click(option(ByteView::Hex));
    EXPECT_TRUE(whole()) << info().toStdString();
    EXPECT_EQ(control<QLabel>("lblViewInfo")->toolTip(), "20,000,000 bytes");

    view(gifOfSize(30000, 30000));
    EXPECT_FALSE(option(ByteView::Picture)->isEnabled());
    EXPECT_EQ(info(), "GIF, 30000 \u00d7 30000: too large to show");
    EXPECT_TRUE(whole());

    QImage thin(20000, 1, QImage::Format_RGB32);
    thin.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(thin.save(&buffer, "PNG"));
    view(png);
    click(option(ByteView::Picture));
    auto *pictureView = control<kavrel::PictureView>("picView");
    EXPECT_GE(pictureView->pictureRect().height(), 1);
    const QImage shown = pictureView->grab().toImage();
    const QPoint middle = pictureView->pictureRect().center();
    EXPECT_EQ(shown.pixelColor(middle * shown.devicePixelRatio()).red(), 255) << "drawn";
}

class DecodeKeepsBytes : public kavrel::test::ConversionWindowTest<frmDECODE> {
protected:
    DecodeKeepsBytes() : ConversionWindowTest("optDecode", "txtDec") {}
};

// The Decode window keeps the bytes beside the text, and forgets both together.
TEST_F(DecodeKeepsBytes, TheBytesGoWithTheResult) {
    typeText("AAECAw==");
    click(button("cmdDecode"));
    EXPECT_EQ(stResultBytes, QByteArray("\x00\x01\x02\x03", 4));
    click(option(1));
    EXPECT_TRUE(stResultBytes.isEmpty());
    EXPECT_TRUE(stResult.isEmpty());
}

}  // namespace
