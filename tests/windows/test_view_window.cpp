// frmVIEW as a user meets it: the kept result shown read-only, to read, select and copy,
// an encoded one in other forms too, and every way of closing it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

#include "AltF4Presses.h"
#include "BeepRecorder.h"
#include "MenuEntries.h"
#include "ModalAnswer.h"
#include "ProgramResult.h"
#include "QStringPrinter.h"
#include "Reference.h"
#include "WindowDriver.h"
#include "XPCmdButton.h"
#include "clsBASE64.h"
#include "forms/Controls.h"
#include "frmENCODE.h"
#include "viewer/ViewFiller.h"
#include "viewer/frmVIEW.h"

using kavrel::stResult;
using kavrel::forms::control;
using kavrel::test::answerMenu;
using kavrel::test::answerModal;
using kavrel::test::click;
using kavrel::test::openContextMenu;

namespace {

// A Base64 result of several thousand lines.
QString longResult() {
    QString text;
    for (int i = 0; i < 3000; ++i) {
        text += QStringLiteral("line %1 of the text to encode\n").arg(i);
    }
    return clsBASE64().Encode(text);
}

class ViewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        stResult = longResult();
        owner.show();
        viewer = std::make_unique<frmVIEW>(&owner);
        ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    }
    QPlainTextEdit *box() const { return control<QPlainTextEdit>(viewer.get(), "txtView"); }
    // Selects the box's positions from..to and copies them with the context menu's Copy.
    QString copiedThroughTheMenu(int from, int to) const {
        QTextCursor part(box()->document());
        part.setPosition(from);
        part.setPosition(to, QTextCursor::KeepAnchor);
        box()->setTextCursor(part);
        QGuiApplication::clipboard()->clear();
        answerMenu(kavrel::BoxEdit::Copy);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5),
                               box()->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box()->viewport(), &menu);
        return QGuiApplication::clipboard()->text();
    }

    QWidget owner;
    std::unique_ptr<frmVIEW> viewer;
};

TEST_F(ViewWindow, ShowsTheWholeResultReadOnlyWithTheFocus) {
    EXPECT_EQ(viewer->windowTitle(), "Result Viewer");
    EXPECT_EQ(viewer->size(), QSize(521, 251));
    EXPECT_EQ(box()->geometry(), QRect(6, 6, 508, 192));
    EXPECT_EQ(control<XPCmdButton>(viewer.get(), "cmdClose")->geometry(), QRect(441, 207, 70, 34));
    EXPECT_EQ(box()->palette().color(QPalette::Base), QColor(0xFF, 0xC6, 0x7F));
    EXPECT_TRUE(box()->hasFocus());
    EXPECT_TRUE(box()->isReadOnly());
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewer->isFilled(); }));
    QString shown = box()->toPlainText();
    EXPECT_EQ(shown.replace(u'\n', QLatin1String("\r\n")), stResult) << "every line break kept";
    EXPECT_GT(box()->document()->blockCount(), 1000);
}

TEST_F(ViewWindow, TheResultBoxHasAName) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box())->text(QAccessible::Name), "Result");
}

TEST_F(ViewWindow, ScrollsBothWaysCannotBeChangedButCopiesASelection) {
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewer->isFilled(); }));
    EXPECT_GT(box()->verticalScrollBar()->maximum(), 0);
    // The box was laid out for the program's font: a line of 72 characters fits.
    EXPECT_EQ(box()->horizontalScrollBar()->maximum(), 0);
    QTest::keyClicks(box(), "typed");
    QTest::keyClick(box(), Qt::Key_Delete);
    EXPECT_EQ(box()->toPlainText().size(), stResult.size() - stResult.count(u'\r'));

    QTest::keyClick(box(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), stResult.left(72));
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(box()->textCursor().atEnd());
    EXPECT_TRUE(box()->viewport()->rect().contains(box()->cursorRect()))
        << "the last line is in view";
}

// A result of megabytes shows at once and fills in while the window is already open.
TEST_F(ViewWindow, AResultOfMegabytesArrivesWhole) {
    viewer.reset();
    QString text;
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) {
        text += QStringLiteral("line %1 of a long decoded result\r\n").arg(i);
    }
    text += QStringLiteral("a last line without a break");
    stResult = text;
    viewer = std::make_unique<frmVIEW>(&owner);
    ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    EXPECT_FALSE(box()->toPlainText().isEmpty()) << "the start shows at once";
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewer->isFilled(); }, 30'000));
    EXPECT_EQ(box()->toPlainText(), QString(text).replace("\r\n", "\n"));
    EXPECT_EQ(box()->textCursor().position(), 0) << "the reader stays at the top";
    EXPECT_FALSE(box()->document()->isUndoAvailable());
}

// A result of hundreds of megabytes is not copied into the box: it shows its start and
// its end and says so, and copying a selection copies exactly what lies between its ends.
TEST_F(ViewWindow, AHugeResultShowsItsStartAndEndAndCopiesWhole) {
    viewer.reset();
    QString text(20 * 1024 * 1024, u'r');
    text.replace(0, 5, QStringLiteral("first"));
    text.replace(text.size() - 4, 4, QStringLiteral("last"));
    stResult = text;
    viewer = std::make_unique<frmVIEW>(&owner);
    ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    EXPECT_TRUE(viewer->isFilled());
    EXPECT_TRUE(box()->toPlainText().startsWith("first"));
    EXPECT_TRUE(box()->toPlainText().endsWith("last"));
    EXPECT_LT(box()->toPlainText().size(), 64 * 1024);
    EXPECT_TRUE(box()->toolTip().contains(QLocale().toString(text.size())));
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == text);
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(box(), Qt::Key_Left, Qt::ShiftModifier);
    }
    QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "last");
}

TEST_F(ViewWindow, ClosingWhileItFillsIsHarmless) {
    viewer.reset();
    stResult = QString(4 * 1024 * 1024, u'x');
    for (qsizetype at = 100; at < stResult.size(); at += 100) {
        stResult[at] = u'\n';
    }
    viewer = std::make_unique<frmVIEW>(&owner);
    ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    ASSERT_FALSE(viewer->isFilled());
    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible());
    viewer.reset();
    // A fill of a box of the test's own, started now: its pieces come the way the closed
    // viewer's next piece would have, so once they are all in, that one would have come.
    QPlainTextEdit witnessBox;
    kavrel::ViewFiller witness(&witnessBox);
    QString text;
    for (int line = 0; line < 4000; ++line) {
        text += QString(99, u'w') + u'\n';
    }
    witness.fill(text);
    ASSERT_FALSE(witness.isFilled()) << "the witness needs pieces from the event loop";
    ASSERT_TRUE(QTest::qWaitFor([&witness] { return witness.isFilled(); }, 10000))
        << "the witness box holds " << witnessBox.document()->characterCount() << " of "
        << text.size() << " characters";
    EXPECT_EQ(stResult.size(), 4 * 1024 * 1024) << "viewing leaves the result alone";
}

// A very long line would be laid out whole at every paint: the box shows it broken into
// lines it can paint quickly, and copying takes the breaks out again.
TEST_F(ViewWindow, ALongLineIsShownBrokenAndCopiedWhole) {
    viewer.reset();
    const QString longLine(40000, u'y');
    stResult = "ab\r\n" + longLine + "\r\nend";
    viewer = std::make_unique<frmVIEW>(&owner);
    ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewer->isFilled(); }, 10000))
        << "the box holds " << box()->document()->characterCount() << " characters";
    // "ab", the long line in three, "end".
    EXPECT_EQ(box()->document()->blockCount(), 5);
    for (QTextBlock block = box()->document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.length() - 1, 16 * 1024);
    }
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
    // Compared whole, not printed: 40,000 characters.
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == stResult)
        << "the result's own line breaks, none added; copied "
        << QGuiApplication::clipboard()->text().size() << " characters";

    // A part across an added break, by the context menu's Copy.
    EXPECT_EQ(copiedThroughTheMenu(3 + 16 * 1024 - 5, 3 + 16 * 1024 + 6), QString(10, u'y'));
}

// A decoded Windows text, copied from the viewer, keeps its CR LF (and a lone CR or LF)
// exactly, at any size.
TEST_F(ViewWindow, CopyingKeepsTheResultsLineBreaks) {
    viewer.reset();
    stResult = "first\r\nsecond\rthird\nfourth\r\n";
    viewer = std::make_unique<frmVIEW>(&owner);
    ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewer->isFilled(); }, 10000));
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), stResult);
    // "second" and the lone CR after it, through the context menu.
    EXPECT_EQ(copiedThroughTheMenu(6, 13), "second\r");
}

struct EncodedCase {
    const char *name;
    QByteArray bytes;  // what the result encodes
    const char *mediaType;
};

// A minimal GIF and WebP: Qt writes neither everywhere.
const char kGif[] =
    "GIF89a\x01\x00\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00"
    "\x00\x02\x02\x44\x01\x00\x3b";
const char kWebP[] =
    "RIFF\x1a\x00\x00\x00WEBPVP8L\x0d\x00\x00\x00\x2f\x00\x00\x00\x10\x07"
    "\x10\x11\x11\x88\x88\xfe\x07\x00";

QByteArray picture(const char *format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// An encoded result copies on one line, URL-safe without padding, and as a data: URI
// with the media type of what it encodes; the box's own entries stay.
TEST_F(ViewWindow, AnEncodedResultCopiesInOtherForms) {
    const EncodedCase cases[] = {
        {"PNG", picture("PNG"), "image/png"},
        {"JPEG", picture("JPEG"), "image/jpeg"},
        {"GIF", QByteArray(kGif, sizeof kGif - 1), "image/gif"},
        {"WebP", QByteArray(kWebP, sizeof kWebP - 1), "image/webp"},
        {"PDF", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< >>\nendobj\n", "application/pdf"},
        {"text",
         "line one\r\nline two, gr\xc3\xbc\xc3\x9f"
         "e\r\n",
         "text/plain;charset=utf-8"},
        {"long text", QByteArray(200'000, 'x'), "text/plain;charset=utf-8"},
        {"long text, a character across where the type is judged",
         QString(70'000, QChar(0x20AC)).toUtf8(), "text/plain;charset=utf-8"},
        {"UTF-16 text", QByteArray("\xff\xfeh\0i\0!\0", 8), "text/plain;charset=utf-16"},
        {"UTF-16 text without its mark", QByteArray("h\0i\0 \0t\0h\0e\0r\0e\0", 16),
         "text/plain;charset=utf-16le"},
        {"other bytes", kavrel::test::randomBytes(3000, 5), "application/octet-stream"},
    };
    for (const EncodedCase &c : cases) {
        viewer.reset();
        kavrel::keepResult(QString::fromLatin1(kavrel::test::referenceEncode(c.bytes)));
        viewer = std::make_unique<frmVIEW>(&owner);
        ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
        const QString single = QString::fromLatin1(c.bytes.toBase64());
        const QString urlSafe = QString::fromLatin1(
            c.bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        const std::pair<const char *, QString> copies[] = {
            {"mnuCopyOneLine", single},
            {"mnuCopyUrlSafe", urlSafe},
            {"mnuCopyDataUri", QStringLiteral("data:%1;base64,").arg(c.mediaType) + single},
        };
        for (const auto &[entry, copied] : copies) {
            QGuiApplication::clipboard()->clear();
            const kavrel::test::MenuSeen seen = openContextMenu(box()->viewport(), entry);
            EXPECT_EQ(seen.entries, (QStringList{"edit-copy", "select-all", "mnuCopyOneLine",
                                                 "mnuCopyUrlSafe", "mnuCopyDataUri"}))
                << c.name << ": " << seen.entries.join(' ').toStdString();
            // Compared whole, printed short: some are long.
            const QString got = QGuiApplication::clipboard()->text();
            EXPECT_TRUE(got == copied)
                << c.name << ", " << entry << ": " << got.left(80).toStdString() << " for "
                << copied.left(80).toStdString();
        }
    }
}

// The entries are for a Base64 result only.
TEST_F(ViewWindow, OnlyABase64ResultCopiesInOtherForms) {
    viewer.reset();
    kavrel::keepResult(QStringLiteral("not Base64: a text kept without bytes"));
    viewer = std::make_unique<frmVIEW>(&owner);
    ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
    EXPECT_EQ(openContextMenu(box()->viewport()).entries, (QStringList{"edit-copy", "select-all"}));
}

TEST_F(ViewWindow, EscapeWithAnyModifiersCloses) {
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        ASSERT_TRUE(kavrel::test::showActive(viewer.get()));
        QTest::keyClick(box(), Qt::Key_Escape, mods);
        EXPECT_FALSE(viewer->isVisible()) << mods.toInt();
    }
}

TEST_F(ViewWindow, AltF4IsSwallowedButNotWithShiftOrCtrl) {
    EXPECT_EQ(kavrel::test::altF4PressesReaching(box()),
              (QStringList{"Alt+Shift+F4", "Ctrl+Alt+F4"}));
}

TEST_F(ViewWindow, CloseButtonCloses) {
    click(control<XPCmdButton>(viewer.get(), "cmdClose"));
    EXPECT_FALSE(viewer->isVisible());
}

// Opened by View of the Encode window: modal, owned by it, and each time with the same
// result, since viewing does not use it up.
TEST(ViewFromEncode, OpensOwnedAndModalWithTheSameTextTwice) {
    QWidget owner;
    frmENCODE encode(&owner);
    ASSERT_TRUE(kavrel::test::showActive(&encode));
    click(control<QPlainTextEdit>(&encode, "txtEncText"));
    QTest::keyClicks(control<QPlainTextEdit>(&encode, "txtEncText"), "abcd");
    click(control<XPCmdButton>(&encode, "cmdEncode"));
    for (int opening = 0; opening < 2; ++opening) {
        QString shown;
        QWidget *viewerOwner = nullptr;
        answerModal<frmVIEW>([&](frmVIEW *v) {
            shown = control<QPlainTextEdit>(v, "txtView")->toPlainText();
            viewerOwner = v->parentWidget();
            QTest::keyClick(control<QPlainTextEdit>(v, "txtView"), Qt::Key_Escape);
        });
        click(control<XPCmdButton>(&encode, "cmdView"));
        EXPECT_EQ(shown, "YWJjZA==") << opening;
        EXPECT_EQ(viewerOwner, &encode);
    }
    EXPECT_EQ(stResult, "YWJjZA==");
    EXPECT_TRUE(encode.isVisible());
}

}  // namespace
