// The Encode and Decode windows with inputs too big to handle in one go: one-line texts of
// megabytes in the boxes, files converted while the window goes on answering (and stopped
// by Close), and the question before a file is replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextBlock>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <thread>

#include "ConversionWindowTest.h"
#include "ModalAnswer.h"
#include "ProgramResult.h"
#include "ProgramWindows.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "TextPieces.h"
#include "clsBASE64.h"
#include "frmDECODE.h"
#include "frmENCODE.h"

using kavrel::Source;
using kavrel::stResult;
using kavrel::test::answerMenu;
using kavrel::test::answerModal;
using kavrel::test::click;
using kavrel::test::readAll;

namespace {

constexpr qsizetype kShown = kavrel::kLongestShownLine;

// One line of Base64, megabytes long, of varied bytes.
QString longBase64Line(qsizetype bytes) {
    QByteArray data(bytes, '\0');
    for (qsizetype i = 0; i < bytes; ++i) {
        data[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    }
    return clsBASE64().Encode(QString::fromLatin1(data)).remove(QStringLiteral("\r\n"));
}

// The longest line a box holds.
qsizetype longestLine(const QPlainTextEdit *box) {
    qsizetype longest = 0;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
        longest = std::max<qsizetype>(longest, b.length() - 1);
    }
    return longest;
}

class DecodeBig : public kavrel::test::ConversionWindowTest<frmDECODE> {
protected:
    DecodeBig() : ConversionWindowTest("optDecode", "txtDec") {}
};

class EncodeBig : public kavrel::test::ConversionWindowTest<frmENCODE> {
protected:
    EncodeBig() : ConversionWindowTest("optEncode", "txtEnc") {}
};

// The Url box shows the start of a long line and converts all of it; copying everything
// copies all of it, and replacing everything replaces all of it.
TEST_F(DecodeBig, ALongLineInTheUrlBoxShowsItsStartAndConvertsWhole) {
    const QString line = longBase64Line(3 * 1024 * 1024);
    putOnClipboard(line);
    click(button("cmdUrlPaste"));
    EXPECT_EQ(urlBox()->text(), line.left(kShown));
    EXPECT_TRUE(window->boxText(Source::Url) == line);
    EXPECT_FALSE(urlBox()->toolTip().isEmpty()) << "says that it shows a part";
    click(button("cmdDecode"));
    EXPECT_EQ(status(), "URL successfully Decoded!");
    EXPECT_TRUE(stResult == clsBASE64().Decode(line));

    // Typing at the start changes the start; the rest stays behind it.
    urlBox()->setCursorPosition(0);
    QTest::keyClicks(urlBox(), "QUJD");
    EXPECT_TRUE(window->boxText(Source::Url) == "QUJD" + line);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(urlBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(urlBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboardText() == "QUJD" + line);
    // The context menu's Copy does the same.
    QGuiApplication::clipboard()->clear();
    answerMenu(kavrel::BoxEdit::Copy);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5),
                           urlBox()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(urlBox(), &menu);
    EXPECT_TRUE(clipboardText() == "QUJD" + line);

    QTest::keyClick(urlBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(urlBox(), "YWJjZA==");
    EXPECT_EQ(window->boxText(Source::Url), "YWJjZA==") << "everything was selected";
    EXPECT_TRUE(urlBox()->toolTip().isEmpty());
    click(button("cmdDecode"));
    EXPECT_EQ(stResult, "abcd");
}

// Ctrl+V of a long line into a box goes in as the Paste button would put it.
TEST_F(DecodeBig, CtrlVOfALongLineShowsItsStart) {
    const QString line = longBase64Line(300 * 1024);
    putOnClipboard(line);
    typeUrl("QUJD");
    urlBox()->setCursorPosition(2);
    QTest::keyClick(urlBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(window->boxText(Source::Url) == "QU" + line + "JD");
    EXPECT_LE(urlBox()->text().size(), kShown);

    click(textBox());
    QTest::keyClick(textBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(window->boxText(Source::Text) == line);
    EXPECT_LE(longestLine(textBox()), kShown);
}

struct TextCase {
    const char *name;
    QString text;
};

// Long lines among short ones, with CR LF: the box never holds a line too long to paint
// quickly, and the result is the one the whole text gives.
TEST_F(EncodeBig, LongLinesInTheTextBoxConvertExactly) {
    const QString longLine = QString(2 * 1024 * 1024, u'w') + QStringLiteral("\u00e9\U0001F600");
    const TextCase cases[] = {
        {"one long line", longLine},
        {"short lines, then a long one",
         QStringLiteral("first\r\nsecond\n") + longLine + "\r\nend"},
        {"a long line, then short ones", longLine + QStringLiteral("\r\nx\r\ny")},
        {"a surrogate pair at the cut",
         QString(kShown - 1, u'a') + QStringLiteral("\U0001F600") + QString(kShown, u'b')},
    };
    for (const TextCase &c : cases) {
        putOnClipboard(c.text);
        click(button("cmdTextPaste"));
        QTRY_VERIFY(!textBox()->isReadOnly());
        EXPECT_LE(longestLine(textBox()), kShown) << c.name;
        EXPECT_TRUE(window->boxText(Source::Text) == c.text) << c.name;
        click(button("cmdEncode"));
        EXPECT_EQ(status(), "TEXT successfully Encoded!") << c.name;
        EXPECT_TRUE(stResult == clsBASE64().Encode(c.text)) << c.name;
    }
    // Edits at the start keep what waits behind; replacing everything replaces it.
    textBox()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(textBox(), "new ");
    const QString edited = window->boxText(Source::Text);
    EXPECT_TRUE(edited.startsWith("new " + QString(kShown - 1, u'a'))) << "CR LF now as LF";
    EXPECT_TRUE(edited.endsWith(QString(kShown, u'b')));
    QTest::keyClick(textBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(textBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboardText() == edited);
    QTest::keyClick(textBox(), Qt::Key_Delete);
    EXPECT_EQ(window->boxText(Source::Text), "");
}

// Ctrl+End while megabytes are still going in ends at the end of all of them.
TEST_F(EncodeBig, CtrlEndWhileTheBoxFillsGoesToTheRealEnd) {
    QString text;
    for (int i = 0; text.size() < 6 * 1024 * 1024; ++i) {
        text += QStringLiteral("line %1 of many\n").arg(i);
    }
    text += QStringLiteral("the very last line");
    putOnClipboard(text);
    click(button("cmdTextPaste"));
    ASSERT_TRUE(textBox()->isReadOnly()) << "still filling";
    QTest::keyClick(textBox(), Qt::Key_End, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!textBox()->isReadOnly(), 30000);
    const QTextCursor cursor = textBox()->textCursor();
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(cursor.block().text(), "the very last line");
    EXPECT_TRUE(textBox()->viewport()->rect().contains(textBox()->cursorRect())) << "in sight";

    // Shift+Ctrl+End selects to the real end.
    putOnClipboard(text);
    click(button("cmdTextPaste"));
    ASSERT_TRUE(textBox()->isReadOnly());
    QTest::keyClick(textBox(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!textBox()->isReadOnly(), 30000);
    EXPECT_TRUE(textBox()->textCursor().atEnd());
    EXPECT_EQ(textBox()->textCursor().selectionStart(), 0);
}

// Feeds a FIFO until told to stop or until its reader goes: an input that lasts as long
// as the test wants.
class FifoFeeder {
public:
    explicit FifoFeeder(const QString &path) : path_(QFile::encodeName(path).toStdString()) {
        std::signal(SIGPIPE, SIG_IGN);
        ::mkfifo(path_.c_str(), 0600);
        thread_ = std::thread([this] { feed(); });
    }
    ~FifoFeeder() {
        stop_ = true;
        thread_.join();
    }
    std::uint64_t written() const { return written_; }

private:
    void feed() {
        int fd = -1;
        while (!stop_ && fd < 0) {
            fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // ENXIO: no reader yet
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        const std::string block(64 * 1024, 'k');
        while (!stop_ && fd >= 0) {
            const ssize_t n = ::write(fd, block.data(), block.size());
            if (n < 0 && errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else if (n < 0) {
                break;  // the reader went
            } else {
                written_ += static_cast<std::uint64_t>(n);
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> written_{0};
    std::thread thread_;
};

enum class Stop { CloseButton, TitleBarClose, MainWindowUnload };

// A conversion that goes on (an endless pipe) shows its progress, leaves the window's
// event loop free and only Close to press, and stopping it writes nothing.
TEST_F(EncodeBig, AFileConversionLeavesTheWindowFreeAndCloseStopsIt) {
    for (const Stop stop : {Stop::CloseButton, Stop::TitleBarClose, Stop::MainWindowUnload}) {
        if (window == nullptr) {
            window = std::make_unique<frmENCODE>(&owner);
            ASSERT_TRUE(kavrel::test::showActive(window.get()));
        }
        kavrel::test::TempDir dir;
        const QString target = dir.write("out.b64", "precious");
        FifoFeeder feeder(dir.path("endless"));
        fileBox()->setText(dir.path("endless"));
        click(option(0));
        answerModal<QFileDialog>([&](QFileDialog *d) {
            answerModal<QMessageBox>(
                [](QMessageBox *box) { click(box->button(QMessageBox::Yes)); });
            kavrel::test::choose(d, target);
        });
        click(button("cmdEncode"));
        ASSERT_TRUE(window->isConverting());
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(5);
        // The input never ends, so all this happens while the file converts.
        QTRY_VERIFY(ticks > 10);
        QTRY_VERIFY(feeder.written() > 1024 * 1024);
        ASSERT_TRUE(window->isConverting());
        QTRY_VERIFY(status().startsWith("FILE Encoding... ") && status().endsWith("B"));
        for (const char *name :
             {"cmdBrowse", "cmdUrlPaste", "cmdTextPaste", "cmdEncode", "cmdCopy", "cmdView"}) {
            EXPECT_FALSE(button(name)->isButtonEnabled()) << name;
        }
        EXPECT_TRUE(button("cmdClose")->isButtonEnabled());
        EXPECT_FALSE(option(1)->isEnabled());
        EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);

        switch (stop) {
            case Stop::CloseButton:
                click(button("cmdClose"));
                break;
            case Stop::TitleBarClose:
                window->close();
                break;
            case Stop::MainWindowUnload:
                kavrel::unloadProgramWindows();
                break;
        }
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isConverting());
        EXPECT_EQ(readAll(target), "precious");
        EXPECT_EQ(dir.entries(), (QStringList{"endless", "out.b64"})) << "no temporary file";
        window.reset();
    }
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
    finishConversion();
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
        finishConversion();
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
    finishConversion();
    EXPECT_EQ(questions, QStringList{"out.b64 already exists.\nDo you want to replace it?"});
    EXPECT_EQ(readAll(dir.path("out.b64")), "YWJj");
}

}  // namespace
