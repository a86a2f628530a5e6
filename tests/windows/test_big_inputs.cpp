// The Encode and Decode windows with inputs too big to handle in one go: one-line texts of
// megabytes in the boxes, files converted while the window goes on answering (and stopped
// by Close), and the question before a file is replaced.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <thread>

#include "ConversionWindowTest.h"
#include "ModalAnswer.h"
#include "ProgramResult.h"
#include "ProgramWindows.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "clsBASE64.h"
#include "frmDECODE.h"
#include "frmENCODE.h"

using kavrel::Source;
using kavrel::stResult;
using kavrel::stResultBytes;
using kavrel::test::answerMenu;
using kavrel::test::answerModal;
using kavrel::test::click;
using kavrel::test::readAll;

namespace {

// One line of Base64, megabytes long, of varied bytes.
QString longBase64Line(qsizetype bytes) {
    QByteArray data(bytes, '\0');
    for (qsizetype i = 0; i < bytes; ++i) {
        data[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    }
    return clsBASE64().Encode(QString::fromLatin1(data)).remove(QStringLiteral("\r\n"));
}

class DecodeBig : public kavrel::test::ConversionWindowTest<frmDECODE> {
protected:
    DecodeBig() : ConversionWindowTest("optDecode", "txtDec") {}
};

class EncodeBig : public kavrel::test::ConversionWindowTest<frmENCODE> {
protected:
    EncodeBig() : ConversionWindowTest("optEncode", "txtEnc") {}
};

// Which box a case types into.
struct BoxCase {
    const char *name;
    bool url;
};
const BoxCase kBoxes[] = {{"Url box", true}, {"Text box", false}};

// A text too long to edit in a box is shown as a read-only preview and replaced only
// whole: select all and a key change nothing, Delete empties it, and undo and redo bring
// every text back whole; the conversion reads all of it.
TEST_F(DecodeBig, UndoAndRedoNeverLoseALongText) {
    const QString line = longBase64Line(300 * 1024);
    for (const BoxCase &c : kBoxes) {
        QWidget *box = c.url ? static_cast<QWidget *>(urlBox()) : textBox();
        const Source source = c.url ? Source::Url : Source::Text;
        putOnClipboard(line);
        click(box);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(window->boxText(source) == line) << c.name;
        EXPECT_TRUE(box->toolTip().contains(QLocale().toString(line.size()))) << c.name;

        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X);
        EXPECT_TRUE(window->boxText(source) == line) << c.name << ": nothing typed into it";
        EXPECT_EQ(beep.beeps, 1) << c.name;
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(window->boxText(source), "") << c.name;
        EXPECT_TRUE(box->toolTip().isEmpty()) << c.name;
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(window->boxText(source) == line) << c.name << ": back whole";
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(window->boxText(source), "") << c.name;
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(window->boxText(source) == line) << c.name;

        click(button("cmdDecode"));
        EXPECT_EQ(status(), c.url ? "URL successfully Decoded!" : "TEXT successfully Decoded!");
        EXPECT_EQ(stResultBytes.size(), line.size() / 4 * 3) << c.name;
        beep.beeps = 0;
    }
}

// Undo after typing over a short text with a long paste brings the short text back, and
// the box edits it again.
TEST_F(EncodeBig, UndoOfALongPasteBringsBackWhatWasTyped) {
    typeText("typed\nby hand");
    putOnClipboard(QString(100'000, u'w'));
    QTest::keyClick(textBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(textBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->boxText(Source::Text).size(), 100'000);
    EXPECT_TRUE(textBox()->isReadOnly());
    QTest::keyClick(textBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->boxText(Source::Text), "typed\nby hand");
    EXPECT_FALSE(textBox()->isReadOnly());
    QTest::keyClicks(textBox(), "!");
    EXPECT_EQ(window->boxText(Source::Text), "typed\nby hand!");
}

// A text with CR LF goes in exactly as it was on the clipboard, whichever way: the Paste
// button, Ctrl+V into an empty box, Ctrl+V over everything, the context menu's Paste.
TEST_F(EncodeBig, EveryWayOfPastingKeepsTheTextExactly) {
    const QString text = QStringLiteral("first\r\nsecond\r\n\rthird\n");
    const QString encoded = clsBASE64().Encode(text);
    const std::function<void()> ways[] = {
        [&] { click(button("cmdTextPaste")); },
        [&] { QTest::keyClick(textBox(), Qt::Key_V, Qt::ControlModifier); },
        [&] {
            QTest::keyClicks(textBox(), "something else");
            QTest::keyClick(textBox(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(textBox(), Qt::Key_V, Qt::ControlModifier);
        },
        [&] {
            answerMenu(kavrel::BoxEdit::Paste);
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                   textBox()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(textBox()->viewport(), &menu);
        },
    };
    int way = 0;
    for (const auto &paste : ways) {
        window = std::make_unique<frmENCODE>(&owner);
        ASSERT_TRUE(kavrel::test::showActive(window.get()));
        putOnClipboard(text);
        click(textBox());
        paste();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->boxText(Source::Text) == text; }, 5000))
            << "way " << way << ": the box holds \"" << window->boxText(Source::Text).toStdString()
            << '"';
        click(button("cmdEncode"));
        EXPECT_EQ(stResult, encoded) << "way " << way;
        ++way;
    }
}

// What the tooltip says follows the text: its length, after every replacement, and a
// text that grows too long in the box becomes a preview that says so.
TEST_F(DecodeBig, TheCountFollowsTheText) {
    const QString first = longBase64Line(30 * 1024);
    const QString second = longBase64Line(60 * 1024);
    putOnClipboard(first);
    click(button("cmdUrlPaste"));
    EXPECT_TRUE(urlBox()->toolTip().contains(QLocale().toString(first.size())));
    putOnClipboard(second);
    QTest::keyClick(urlBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(urlBox()->toolTip().contains(QLocale().toString(second.size())));

    // Two halves that each fit a box make a line too long for it.
    const QString half = QString(10'000, u'Q');
    putOnClipboard(half);
    click(textBox());
    QTest::keyClick(textBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(textBox()->isReadOnly());
    EXPECT_TRUE(textBox()->toolTip().isEmpty());
    QTest::keyClick(textBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(window->boxText(Source::Text) == half + half);
    EXPECT_TRUE(textBox()->isReadOnly());
    EXPECT_TRUE(textBox()->toolTip().contains(QLocale().toString(2 * half.size())));
}

// The Url box lays its whole text out as one line: a text of many short lines too long
// for that is shown as a preview, as one long line is, and the Text box, which lays out
// line by line, still edits it in place.
TEST_F(EncodeBig, ManyShortLinesTooLongForOneLineArePreviewedInTheUrlBox) {
    QString lines;
    while (lines.size() <= 20'000) {
        lines += QStringLiteral("http://example.org/%1\r\n").arg(lines.size());
    }
    putOnClipboard(lines);
    click(button("cmdUrlPaste"));
    EXPECT_TRUE(window->boxText(Source::Url) == lines);
    EXPECT_TRUE(urlBox()->isReadOnly());
    EXPECT_TRUE(urlBox()->toolTip().contains(QLocale().toString(lines.size())));
    click(button("cmdTextPaste"));
    EXPECT_TRUE(window->boxText(Source::Text) == lines);
    EXPECT_FALSE(textBox()->isReadOnly());
}

// Ctrl+End in a long text reaches its real end, and a selection copies exactly the text
// between its ends, the part out of sight and the CR LF included.
TEST_F(EncodeBig, CtrlEndReachesTheRealEndAndSelectionsCopyExactly) {
    QString text;
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) {
        text += QStringLiteral("line %1 of many\r\n").arg(i);
    }
    text += QStringLiteral("the very last line");
    putOnClipboard(text);
    click(button("cmdTextPaste"));
    ASSERT_TRUE(textBox()->isReadOnly());
    QTest::keyClick(textBox(), Qt::Key_End, Qt::ControlModifier);
    const QTextCursor cursor = textBox()->textCursor();
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(cursor.block().text(), "the very last line");
    EXPECT_TRUE(textBox()->viewport()->rect().contains(textBox()->cursorRect())) << "in sight";

    QTest::keyClick(textBox(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(textBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), "the very last line");
    QTest::keyClick(textBox(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(textBox(), Qt::Key_C, Qt::ControlModifier);
    const qsizetype lastLine = text.size() - 18;
    EXPECT_EQ(clipboardText(), text.mid(text.lastIndexOf("\r\n", lastLine - 3) + 2))
        << "with its CR LF";
    QTest::keyClick(textBox(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(textBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboardText() == text) << "everything, the hidden part too";
}

// Only one file is the window's to take from a drag; folders, several files and
// addresses are refused everywhere, never put into a box as text.
TEST_F(EncodeBig, FoldersAndSeveralFilesAreRefused) {
    kavrel::test::TempDir dir;
    const QString one = dir.write("one.txt", "1");
    const QString two = dir.write("two.txt", "2");
    QDir().mkpath(dir.path("folder"));
    typeText("kept");
    const QList<QUrl> refused[] = {
        {QUrl::fromLocalFile(dir.path("folder"))},
        {QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)},
        {QUrl(QStringLiteral("https://example.org/"))},
    };
    for (QWidget *target : {textBox()->viewport(), static_cast<QWidget *>(urlBox())}) {
        for (const QList<QUrl> &urls : refused) {
            QMimeData mime;
            mime.setUrls(urls);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            EXPECT_FALSE(enter.isAccepted());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            EXPECT_FALSE(drop.isAccepted());
        }
    }
    EXPECT_EQ(window->boxText(Source::Text), "kept");
    EXPECT_EQ(window->boxText(Source::Url), "");
    EXPECT_EQ(fileBox()->text(), "");
}

TEST_F(EncodeBig, AfterAFileTheButtonsComeBackAsTheyWere) {
    kavrel::test::TempDir dir;
    const QString input = dir.write("in.bin", QByteArray(3 * 1024 * 1024, 'z'));
    typeText("abcd");
    click(button("cmdEncode"));
    ASSERT_TRUE(button("cmdView")->isButtonEnabled());
    click(option(0));
    fileBox()->setText(input);
    answerModal<QFileDialog>([&](QFileDialog *d) { kavrel::test::choose(d, dir.path("o.b64")); });
    click(button("cmdEncode"));
    ASSERT_NO_FATAL_FAILURE(finishConversion());
    EXPECT_EQ(status(), "FILE successfully Encoded as: o.b64");
    for (const char *name : {"cmdBrowse", "cmdUrlPaste", "cmdTextPaste", "cmdEncode", "cmdCopy",
                             "cmdView", "cmdClose"}) {
        EXPECT_TRUE(button(name)->isButtonEnabled()) << name;
    }
    EXPECT_TRUE(option(1)->isEnabled());
    // Full lines of 72 characters and CR LF, then 12 bytes as 16 characters.
    EXPECT_EQ(readAll(dir.path("o.b64")).size(), 3 * 1024 * 1024 / 54 * 74 + 16);
}

// The question before replacing names the file that is written: for Decode the chosen
// name without ".b64"; asked once, and No keeps that file.
TEST_F(DecodeBig, TheReplaceQuestionNamesTheDecodedFile) {
    kavrel::test::TempDir dir;
    const QString input = dir.write("report.pdf.b64", "UERGIGRhdGE=\r\n");  // "PDF data"
    dir.write("report.pdf", "the old report");
    fileBox()->setText(input);
    click(option(0));
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QStringList questions;
        answerModal<QFileDialog>([&](QFileDialog *d) {
            answerModal<QMessageBox>([&](QMessageBox *box) {
                questions << box->text();
                if (answer == QMessageBox::No) {
                    answerModal<QFileDialog>(
                        [](QFileDialog *again) { kavrel::test::cancel(again); });
                }
                click(box->button(answer));
            });
            EXPECT_EQ(kavrel::test::nameShown(d), "report.pdf.b64");
            kavrel::test::choose(d, dir.path("report.pdf.b64"));
        });
        click(button("cmdDecode"));
        ASSERT_NO_FATAL_FAILURE(finishConversion());
        EXPECT_EQ(questions, QStringList{"report.pdf already exists.\nDo you want to replace it?"});
        if (answer == QMessageBox::No) {
            EXPECT_EQ(status(), "FILE Decoding failed!");
            EXPECT_EQ(readAll(dir.path("report.pdf")), "the old report");
        } else {
            EXPECT_EQ(status(), "FILE successfully Decoded as: report.pdf");
            EXPECT_EQ(readAll(dir.path("report.pdf")), "PDF data");
        }
    }
    EXPECT_EQ(readAll(input), "UERGIGRhdGE=\r\n");
}

// Encode asks about the name with the extension the dialog adds.
TEST_F(EncodeBig, TheReplaceQuestionNamesTheEncodedFile) {
    kavrel::test::TempDir dir;
    fileBox()->setText(dir.write("in.bin", "abc"));
    dir.write("out.b64", "old");
    click(option(0));
    QStringList questions;
    answerModal<QFileDialog>([&](QFileDialog *d) {
        answerModal<QMessageBox>([&](QMessageBox *box) {
            questions << box->text();
            click(box->button(QMessageBox::Yes));
        });
        kavrel::test::choose(d, dir.path("out"));
    });
    click(button("cmdEncode"));
    ASSERT_NO_FATAL_FAILURE(finishConversion());
    EXPECT_EQ(questions, QStringList{"out.b64 already exists.\nDo you want to replace it?"});
    EXPECT_EQ(readAll(dir.path("out.b64")), "YWJj");
}

}  // namespace
