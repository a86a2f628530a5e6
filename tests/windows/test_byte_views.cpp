// The result viewer's views of decoded bytes: which views a result gets, the hex rows,
// the picture, the keyboard, UTF-16 and the other encodings in the Text view, and Save
// bytes writing exactly the decoded bytes under a name that fits them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTest>
#include <QtEndian>
#include <memory>

#include "ByteViewsTest.h"
#include "ConversionWindowTest.h"
#include "MenuEntries.h"
#include "ModalAnswer.h"
#include "PlatformText.h"
#include "ProgramResult.h"
#include "QStringPrinter.h"
#include "Reference.h"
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
using kavrel::test::openContextMenu;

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

// The text as UTF-16 in that byte order, with or without its byte order mark.
QByteArray utf16(const QString &text, bool bigEndian, bool mark) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2 + 2);
    if (mark) {
        bytes += bigEndian ? "\xfe\xff" : "\xff\xfe";
    }
    for (const QChar c : text) {
        const auto high = static_cast<char>(c.unicode() >> 8);
        const auto low = static_cast<char>(c.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A PowerShell command as -EncodedCommand carries it, with a word beyond ASCII and a
// character beyond the first 65,536.
const QString kScript = QString::fromUtf8(
    "Write-Host 'Gr\xc3\xbc\xc3\x9f"
    "e \xf0\x9f\x98\x80'\r\nGet-Date | Out-File now.txt\r\n");

// What Select All and Copy in the Text view copy.
QString copiedWhole(QPlainTextEdit *box) {
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

struct Utf16Case {
    const char *name;
    QByteArray bytes;
    const char *info;
};

// UTF-16 shows as the text it is, by its byte order mark or by its zero bytes, and the
// line says so; copying copies that text.
TEST_F(ByteViews, TheTextViewReadsUtf16) {
    const Utf16Case cases[] = {
        {"little-endian with its mark", utf16(kScript, false, true), "Text as UTF-16LE"},
        {"little-endian without", utf16(kScript, false, false), "Text as UTF-16LE"},
        {"big-endian with its mark", utf16(kScript, true, true), "Text as UTF-16BE"},
        {"big-endian without", utf16(kScript, true, false), "Text as UTF-16BE"},
    };
    for (const Utf16Case &c : cases) {
        view(c.bytes);
        auto *box = control<QPlainTextEdit>("txtView");
        ASSERT_TRUE(QTest::qWaitFor([this] { return viewer->isFilled(); })) << c.name;
        EXPECT_EQ(box->toPlainText(), QString(kScript).replace("\r\n", "\n")) << c.name;
        EXPECT_EQ(info(), c.info) << c.name;
        EXPECT_EQ(copiedWhole(box), kScript) << c.name;
    }
}

// Binary with zero bytes in it is no UTF-16: it stays "Not text", read as the Decode
// window read it.
TEST_F(ByteViews, BinaryWithZerosIsNotCalledUtf16) {
    QByteArray everySecondZero = kavrel::test::randomBytes(4096, 7);
    for (qsizetype i = 1; i < everySecondZero.size(); i += 2) {
        everySecondZero[i] = '\0';
    }
    QByteArray someZeros = kavrel::test::randomBytes(4096, 11);
    for (qsizetype i = 0; i < someZeros.size(); i += 5) {
        someZeros[i] = '\0';
    }
    QByteArray table32(256 * 4, '\0');
    QByteArray table16(256 * 2, '\0');
    for (int i = 0; i < 256; ++i) {
        qToLittleEndian<quint32>(static_cast<quint32>(i * 37), table32.data() + 4 * i);
        qToLittleEndian<quint16>(static_cast<quint16>(i), table16.data() + 2 * i);
    }
    const std::pair<const char *, QByteArray> cases[] = {
        {"random bytes, every second one zero", everySecondZero},
        {"random bytes with zeros among them", someZeros},
        {"a PNG", picture("PNG")},
        {"sixteen zero bytes", QByteArray(16, '\0')},
        {"a table of 32-bit numbers", table32},
        {"a table of 16-bit numbers", table16},
        {"a byte order mark before binary", QByteArray("\xff\xfe\x01\x00\x02\x00\x1b\x00", 8)},
        {"an odd number of bytes", QByteArray("H\0i\0!", 5)},
    };
    const QString kept = kavrel::test::systemCodePageIsUtf8() ? "mnuTextAsUtf8" : "mnuTextAsSystem";
    for (const auto &[name, bytes] : cases) {
        view(bytes);
        EXPECT_TRUE(info().startsWith("Not text: ")) << name << ": " << info().toStdString();
        EXPECT_EQ(openContextMenu(control<QLabel>("lblViewInfo")).checked, kept) << name;
    }
}

// The text's and the line's context menus read the bytes in each encoding, from any view;
// the line names the encoding and says when the reading is not text.
TEST_F(ByteViews, AnotherEncodingIsChosenFromTheMenus) {
    // ASCII, whose other byte order reads as letters too.
    const QString command = QStringLiteral("Get-Process | Sort-Object CPU\r\nGet-Date\r\n");
    const QByteArray bytes = utf16(command, false, false);
    view(bytes);
    auto *box = control<QPlainTextEdit>("txtView");
    const kavrel::test::MenuSeen seen = openContextMenu(box->viewport(), "mnuTextAsUtf16BE");
    EXPECT_TRUE(seen.entries.contains("edit-copy")) << seen.entries.join(' ').toStdString();
    EXPECT_TRUE(seen.entries.contains("select-all")) << seen.entries.join(' ').toStdString();
    QStringList readings{"mnuTextAsUtf8", "mnuTextAsUtf16LE", "mnuTextAsUtf16BE"};
    if (!kavrel::test::systemCodePageIsUtf8()) {
        readings << "mnuTextAsSystem";  // where it is UTF-8, it reads as UTF-8 does
    }
    EXPECT_EQ(seen.entries.mid(seen.entries.indexOf("mnuTextAsUtf8")), readings);
    EXPECT_EQ(seen.checked, "mnuTextAsUtf16LE");
    EXPECT_EQ(info(), "Text as UTF-16BE");
    const QString bigEndian = QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
    EXPECT_EQ(copiedWhole(box), bigEndian);

    EXPECT_EQ(openContextMenu(control<QLabel>("lblViewInfo"), "mnuTextAsUtf8").checked,
              "mnuTextAsUtf16BE");
    EXPECT_EQ(info(), QStringLiteral("UTF-8, not text: %1 bytes").arg(bytes.size()));
    EXPECT_TRUE(lineIsWhole());
    EXPECT_TRUE(copiedWhole(box) == QString::fromUtf8(bytes)) << "the zero bytes as they are";

    // From the hex view, the line's menu goes back to the text.
    click(option(ByteView::Hex));
    openContextMenu(control<QLabel>("lblViewInfo"), "mnuTextAsUtf16LE");
    EXPECT_TRUE(option(ByteView::Text)->isChecked());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(info(), "Text as UTF-16LE");
    EXPECT_EQ(copiedWhole(box), command);
}

// The code page's own reading, where it is not UTF-8: Windows-1252 text reads as itself,
// and as UTF-8 it is not text.
TEST_F(ByteViews, TheSystemCodePageIsOneOfTheReadings) {
    const QByteArray bytes("caf\xe9 cr\xe8me");
    view(bytes);
    const kavrel::test::MenuSeen seen = openContextMenu(control<QLabel>("lblViewInfo"));
    if (kavrel::test::systemCodePageIsUtf8()) {
        EXPECT_FALSE(seen.entries.contains("mnuTextAsSystem"));
        EXPECT_EQ(seen.checked, "mnuTextAsUtf8");
        return;
    }
    EXPECT_EQ(seen.checked, "mnuTextAsSystem");
    EXPECT_EQ(info(), "");
    auto *box = control<QPlainTextEdit>("txtView");
    openContextMenu(box->viewport(), "mnuTextAsUtf8");
    EXPECT_EQ(info(), QStringLiteral("UTF-8, not text: %1 bytes").arg(bytes.size()));
    openContextMenu(box->viewport(), "mnuTextAsSystem");
    EXPECT_EQ(info(), "Text as the system code page");
    EXPECT_TRUE(lineIsWhole());
    EXPECT_EQ(copiedWhole(box), kavrel::test::localText(bytes));
}

// UTF-16 of more characters than the viewer shows whole: its start and its end show at
// once, and copying copies all of it.
TEST_F(ByteViews, AHugeUtf16ResultShowsItsStartAndEndAndCopiesWhole) {
    QString text(20 * 1024 * 1024, u'w');
    for (qsizetype at = 99; at < text.size(); at += 100) {
        text[at] = u'\n';
    }
    text.replace(0, 5, QStringLiteral("first"));
    text.replace(text.size() - 4, 4, QStringLiteral("last"));
    view(utf16(text, false, false));
    auto *box = control<QPlainTextEdit>("txtView");
    EXPECT_TRUE(viewer->isFilled());
    EXPECT_TRUE(box->toPlainText().startsWith("first"));
    EXPECT_TRUE(box->toPlainText().endsWith("last"));
    EXPECT_EQ(info(), "Text as UTF-16LE");
    EXPECT_TRUE(copiedWhole(box) == text);
    // Read as the Decode window read it: twice as many characters, shown the same way.
    openContextMenu(box->viewport(), "mnuTextAsUtf8");
    EXPECT_TRUE(info().startsWith("UTF-8, not text: ")) << info().toStdString();
    EXPECT_TRUE(lineIsWhole()) << info().toStdString();
    EXPECT_TRUE(viewer->isFilled());
    EXPECT_TRUE(box->toolTip().contains(QLocale().toString(text.size() * 2)))
        << box->toolTip().toStdString();
}

struct NameCase {
    const char *name;
    QByteArray bytes;
    const char *mediaType;  // the one a data: URI named
    const char *proposed;
};

// Save bytes proposes a name for what the bytes are: by their first bytes, else by the
// media type their data: URI named, else as text or plain bytes.
// A picture its text named as one (a data: URI) opens on the picture; the same bytes
// without that name, or named as something else, open on the text as any result does.
TEST_F(ByteViews, APictureNamedAsOneOpensOnThePicture) {
    const struct {
        const char *mediaType;
        bool onPicture;
    } cases[] = {
        {"image/png", true}, {"IMAGE/PNG", true}, {"", false}, {"application/octet-stream", false}};
    for (const auto &c : cases) {
        view(picture("PNG"), QString::fromLatin1(c.mediaType));
        EXPECT_EQ(option(ByteView::Picture)->isChecked(), c.onPicture) << c.mediaType;
        EXPECT_EQ(control<kavrel::PictureView>("picView")->isVisible(), c.onPicture) << c.mediaType;
        EXPECT_EQ(info() == "PNG, 3 \u00d7 2", c.onPicture) << info().toStdString();
    }
    // Bytes that are no picture stay on the text, whatever their name says.
    view("plain words", "image/png");
    EXPECT_TRUE(control<QPlainTextEdit>("txtView")->isVisible());
}

TEST_F(ByteViews, SaveBytesProposesANameThatFitsTheBytes) {
    const NameCase cases[] = {
        {"a PDF", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n", "", "decoded.pdf"},
        {"a ZIP", QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10), "", "decoded.zip"},
        {"a ZIP its URI calls text", QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10), "text/plain",
         "decoded.zip"},
        {"a font its URI names", QByteArray("wOF2\0\x01\0\0\0\0\x10\x10", 12), "font/woff2",
         "decoded.woff2"},
        {"a picture its URI names", QByteArray("\x01\x02\x03\x04", 4), "image/svg+xml",
         "decoded.svg"},
        {"text its URI names", "{\"a\": 1}", "application/json;charset=utf-8", "decoded.json"},
        {"text", "plain words\r\n", "", "decoded.txt"},
        {"UTF-16 text", utf16(kScript, false, false), "", "decoded.txt"},
        {"plain bytes", QByteArray("\x00\x01\x02\x03\x04", 5), "", "decoded.bin"},
        {"plain bytes of a type without a name", QByteArray("\x00\x01\x02\x03\x04", 5),
         "application/x-unheard-of", "decoded.bin"},
    };
    for (const NameCase &c : cases) {
        view(c.bytes, QString::fromLatin1(c.mediaType));
        QString proposed;
        bool asked = false;
        answerModal<QFileDialog>([&](QFileDialog *d) {
            proposed = kavrel::test::nameShown(d);
            asked = true;
            kavrel::test::cancel(d);
        });
        click(control<XPCmdButton>("cmdSaveBytes"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked; })) << c.name;
        EXPECT_EQ(proposed, c.proposed) << c.name;
    }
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
