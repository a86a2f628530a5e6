// frmENCODE as a user meets it: its controls, the three sources, the paste rules, the
// kept result with Copy and View, the status line, the keys, files through the real
// dialogs and files dropped onto it.
#include <gtest/gtest.h>

#include <cerrno>

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <cstring>
#include <memory>

#include "AltF4Presses.h"
#include "ConversionWindowTest.h"
#include "DialogCentring.h"
#include "ModalAnswer.h"
#include "PlatformText.h"
#include "ProgramResult.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "WindowDriver.h"
#include "XPCmdButton.h"
#include "clsBASE64.h"
#include "frmENCODE.h"

using kavrel::Source;
using kavrel::stResult;
using kavrel::test::answerModal;
using kavrel::test::click;

namespace {

using kavrel::test::kWaiting;

class EncodeWindow : public kavrel::test::ConversionWindowTest<frmENCODE> {
protected:
    EncodeWindow() : ConversionWindowTest("optEncode", "txtEnc") {}
};

struct Geometry {
    const char *name;
    QRect rect;  // pixels: the table's twips / 15
};

TEST_F(EncodeWindow, OpensAsItsLayoutSays) {
    EXPECT_EQ(window->windowTitle(), "Encode (Normal to Base64)");
    EXPECT_EQ(window->size(), QSize(521, 251));
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    const Geometry layout[] = {
        {"optEncode(0)", {39, 21, 13, 13}},  {"txtEncFile", {63, 18, 370, 16}},
        {"optEncode(1)", {39, 51, 13, 13}},  {"txtEncUrl", {63, 48, 370, 16}},
        {"optEncode(2)", {39, 81, 13, 13}},  {"txtEncText", {63, 78, 370, 94}},
        {"cmdBrowse", {444, 18, 61, 16}},    {"cmdUrlPaste", {444, 48, 61, 16}},
        {"cmdTextPaste", {444, 78, 61, 94}}, {"cmdEncode", {63, 207, 94, 34}},
        {"cmdCopy", {168, 207, 112, 34}},    {"cmdView", {291, 207, 142, 34}},
        {"cmdClose", {450, 207, 61, 34}},    {"lblStatus", {63, 177, 370, 16}},
    };
    for (const Geometry &g : layout) {
        EXPECT_EQ(control<QWidget>(g.name)->geometry(), g.rect) << g.name;
    }
    EXPECT_EQ(control<QLabel>("lblMisc(0)")->text(), "File");
    EXPECT_EQ(control<QLabel>("lblMisc(1)")->text(), "Url");
    EXPECT_EQ(control<QLabel>("lblMisc(2)")->text(), "Text");
    EXPECT_EQ(button("cmdView")->property("Caption").toString(), "View Decoded Result");
    EXPECT_EQ(button("cmdCopy")->property("Caption").toString(), "Copy to Clipboard");
    EXPECT_EQ(fileBox()->palette().color(QPalette::Base), QColor(0xFF, 0xB7, 0x5C));
    EXPECT_EQ(urlBox()->palette().color(QPalette::Base), QColor(0xFF, 0xC6, 0x7F));
    EXPECT_TRUE(fileBox()->isReadOnly());
    EXPECT_EQ(option(1)->accessibleName(), "Url") << "named after its label";
    EXPECT_EQ(textBox()->accessibleName(), "Text");
    EXPECT_FALSE(urlBox()->hasFrame());
}

TEST_F(EncodeWindow, OpensWaitingWithTheFileSourceAndNothingToCopy) {
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(window->focusWidget(), option(0));
    EXPECT_EQ(status(), kWaiting);
    EXPECT_TRUE(fileBox()->text().isEmpty());
    EXPECT_TRUE(urlBox()->text().isEmpty());
    EXPECT_TRUE(textBox()->toPlainText().isEmpty());
    EXPECT_FALSE(button("cmdCopy")->isButtonEnabled());
    EXPECT_FALSE(button("cmdView")->isButtonEnabled());
    EXPECT_TRUE(button("cmdEncode")->isButtonEnabled());
}

TEST_F(EncodeWindow, TabOrderFollowsTheTable) {
    const char *const order[] = {"optEncode(0)", "cmdBrowse",    "optEncode(1)", "txtEncUrl",
                                 "cmdUrlPaste",  "optEncode(2)", "txtEncText",   "cmdTextPaste",
                                 "cmdEncode",    "cmdCopy",      "cmdView",      "cmdClose",
                                 "txtEncFile"};
    // The unselected option buttons of a group are in the chain but no tab stops.
    QWidget *widget = option(0);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        do {
            widget = widget->nextInFocusChain();
        } while (widget->focusPolicy() == Qt::NoFocus || widget->parentWidget() != window.get());
        EXPECT_EQ(widget->objectName().toStdString(), order[i]) << "after " << order[i - 1];
    }
}

// With the keys: Tab stops only at the chosen option of the group and at enabled
// controls, leaves every box as it was, and Backtab goes the same way back.
TEST_F(EncodeWindow, TabKeyWalksTheTabOrder) {
    typeText("abcd");
    option(0)->setFocus();
    const char *const stops[] = {"optEncode(0)", "cmdBrowse",    "txtEncUrl", "cmdUrlPaste",
                                 "txtEncText",   "cmdTextPaste", "cmdEncode", "cmdClose",
                                 "txtEncFile",   "optEncode(0)"};
    for (std::size_t i = 1; i < std::size(stops); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), stops[i]);
    }
    for (std::size_t i = std::size(stops) - 1; i > 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), stops[i - 1]);
    }
    EXPECT_EQ(window->boxText(Source::Text), "abcd");
    EXPECT_TRUE(urlBox()->text().isEmpty());
}

// The whole way of a text: typed, encoded, copied once; then Copy and View, which have
// nothing left to do, are no longer offered.
TEST_F(EncodeWindow, TextIsEncodedCopiedOnceAndThenCopyAndViewAreOff) {
    typeText("abcd");
    EXPECT_EQ(selected(), 2) << "clicking into the Text box chose it";
    click(button("cmdEncode"));
    EXPECT_EQ(status(), "TEXT successfully Encoded!");
    EXPECT_EQ(stResult, "YWJjZA==");
    EXPECT_TRUE(button("cmdCopy")->isButtonEnabled());
    EXPECT_TRUE(button("cmdView")->isButtonEnabled());

    click(button("cmdCopy"));
    EXPECT_EQ(clipboardText(), "YWJjZA==");
    putOnClipboard("something else");
    click(button("cmdCopy"));
    EXPECT_EQ(clipboardText(), "something else") << "a result is copied once";
    EXPECT_FALSE(button("cmdCopy")->isButtonEnabled());
    EXPECT_FALSE(button("cmdView")->isButtonEnabled());
    click(button("cmdView"));
    EXPECT_EQ(QApplication::activeModalWidget(), window.get()) << "no viewer opened";
    // A new result offers both again.
    click(button("cmdEncode"));
    EXPECT_TRUE(button("cmdCopy")->isButtonEnabled());
    EXPECT_TRUE(button("cmdView")->isButtonEnabled());
}

struct LengthCase {
    Source source;
    const char *text;
    bool beeps;
    const char *status;  // of a conversion; none for a beep
};

// Each case follows a conversion from its own source, with Copy and View enabled: a beep
// leaves the status line, the kept result and the buttons as that conversion left them.
TEST_F(EncodeWindow, ShortInputBeepsAndChangesNothing) {
    const LengthCase cases[] = {
        {Source::Url, "abc", true, nullptr},
        {Source::Url, "abcd", false, "URL successfully Encoded!"},
        {Source::Text, "abc", true, nullptr},
        {Source::Text, "ab\ncd", false, "TEXT successfully Encoded!"},
        {Source::File, "", true, nullptr},
    };
    for (const LengthCase &c : cases) {
        window.reset();
        window = std::make_unique<frmENCODE>(&owner);
        ASSERT_TRUE(kavrel::test::showActive(window.get()));
        typeText("first");
        click(button("cmdEncode"));
        if (c.source == Source::Url) {
            typeUrl("first");
            click(button("cmdEncode"));
            urlBox()->clear();
            typeUrl(c.text);
        } else if (c.source == Source::Text) {
            textBox()->clear();
            typeText(c.text);
        } else {
            fileBox()->setText("/a/b/c");
            click(option(0));
            answerModal<QFileDialog>([](QFileDialog *d) { kavrel::test::cancel(d); });
            click(button("cmdEncode"));
            fileBox()->clear();
        }
        const QString statusBefore = status();
        const QString resultBefore = stResult;
        ASSERT_NE(statusBefore, kWaiting) << c.text;
        ASSERT_TRUE(button("cmdCopy")->isButtonEnabled()) << c.text;
        const int beepsBefore = beep.beeps;
        click(button("cmdEncode"));
        EXPECT_EQ(beep.beeps - beepsBefore, c.beeps ? 1 : 0) << c.text;
        if (c.beeps) {
            EXPECT_EQ(status(), statusBefore) << c.text;
            EXPECT_EQ(stResult, resultBefore) << c.text;
        } else {
            EXPECT_EQ(status(), c.status) << c.text;
            EXPECT_EQ(clsBASE64().Decode(stResult), c.text) << c.text;
        }
        EXPECT_TRUE(button("cmdCopy")->isButtonEnabled()) << c.text;
        EXPECT_TRUE(button("cmdView")->isButtonEnabled()) << c.text;
    }
}

TEST_F(EncodeWindow, AnAddressIsEncodedAsPlainText) {
    typeUrl(" http://example.org/?q=a b ");
    click(button("cmdEncode"));
    EXPECT_EQ(status(), "URL successfully Encoded!");
    EXPECT_EQ(clsBASE64().Decode(stResult), " http://example.org/?q=a b ") << "nothing trimmed";
}

// Pasted text keeps its own line breaks; typed text keeps non-breaking spaces.
TEST_F(EncodeWindow, TextIsEncodedExactlyAsGiven) {
    putOnClipboard("one\r\ntwo\r\n");
    click(button("cmdTextPaste"));
    click(button("cmdEncode"));
    EXPECT_EQ(clsBASE64().Decode(stResult), "one\r\ntwo\r\n");

    textBox()->clear();
    typeText("a");
    // A non-breaking space, as a keyboard layout types it.
    QKeyEvent nbsp(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00A0"));
    QApplication::sendEvent(textBox(), &nbsp);
    QTest::keyClicks(textBox(), "b c");
    click(button("cmdEncode"));
    EXPECT_EQ(clsBASE64().Decode(stResult), QStringLiteral("a\u00A0b c"));
}

struct PasteCase {
    const char *clipboard;
    bool pasted;
};

TEST_F(EncodeWindow, UrlPasteTakesTextThatMentionsHttp) {
    const PasteCase cases[] = {
        {"http://example.org", true}, {"see HTTPS://x", true}, {"hTtP", true},
        {"ftp://example.org", false}, {"htp", false},          {"", false},
    };
    for (const PasteCase &c : cases) {
        putOnClipboard(QString::fromUtf8(c.clipboard));
        urlBox()->setText("before");
        click(option(0));
        const int beepsBefore = beep.beeps;
        click(button("cmdUrlPaste"));
        // A refused text leaves the box as it was, with a beep and the reason.
        EXPECT_EQ(urlBox()->text(), c.pasted ? c.clipboard : "before") << c.clipboard;
        EXPECT_EQ(urlBox()->hasFocus(), c.pasted) << c.clipboard;
        EXPECT_EQ(selected(), c.pasted ? 1 : 0) << c.clipboard;
        EXPECT_EQ(beep.beeps - beepsBefore, c.pasted ? 0 : 1) << c.clipboard;
        EXPECT_EQ(statusNote(), c.pasted ? ""
                                         : "Not pasted: the clipboard's text is no web address "
                                           "(it does not mention \"http\").")
            << c.clipboard;
    }
}

TEST_F(EncodeWindow, TextPasteTakesFourCharactersOrMore) {
    const PasteCase cases[] = {
        {"abcd", true},
        {"line\r\nline", true},
        {"abc", false},
        {"", false},
    };
    for (const PasteCase &c : cases) {
        // A conversion from the Url box first: choosing the Text source would undo it.
        urlBox()->setText("first");
        click(option(1));
        click(button("cmdEncode"));
        ASSERT_EQ(status(), "URL successfully Encoded!");
        putOnClipboard(QString::fromUtf8(c.clipboard));
        textBox()->setPlainText("before");
        click(button("cmdTextPaste"));
        EXPECT_EQ(window->boxText(Source::Text), c.pasted ? c.clipboard : "before") << c.clipboard;
        EXPECT_EQ(textBox()->hasFocus(), c.pasted) << c.clipboard;
        EXPECT_EQ(selected(), c.pasted ? 2 : 1) << c.clipboard;
        EXPECT_EQ(status(), c.pasted ? kWaiting : "URL successfully Encoded!") << c.clipboard;
        EXPECT_EQ(statusNote(),
                  c.pasted ? "" : "Not pasted: the clipboard holds fewer than four characters.")
            << c.clipboard;
        EXPECT_EQ(stResult.isEmpty(), c.pasted) << c.clipboard;
    }
}

TEST_F(EncodeWindow, AClipboardWithoutTextPastesNothing) {
    auto *mime = new QMimeData;
    mime->setData("application/octet-stream", QByteArray("\x00\x01", 2));
    QGuiApplication::clipboard()->setMimeData(mime);
    urlBox()->setText("kept http");
    textBox()->setPlainText("kept text");
    click(button("cmdUrlPaste"));
    click(button("cmdTextPaste"));
    EXPECT_EQ(urlBox()->text(), "kept http");
    EXPECT_EQ(textBox()->toPlainText(), "kept text");
}

TEST_F(EncodeWindow, MegabytesOfClipboardTextArePastedAndEncoded) {
    QString big;
    for (int i = 0; i < 40000; ++i) {
        big += QStringLiteral("line %1 of a long text on the clipboard\r\n").arg(i);
    }
    putOnClipboard(big);
    click(button("cmdTextPaste"));
    EXPECT_EQ(window->boxText(Source::Text), big);
    click(button("cmdEncode"));
    EXPECT_EQ(status(), "TEXT successfully Encoded!");
    EXPECT_EQ(clsBASE64().Decode(stResult), big);
}

// A paste the box can edit goes in whole and at once, editable, with its undo; edits keep
// the line breaks the paste had.
TEST_F(EncodeWindow, APastedTextTheBoxCanHoldIsEditableAndKeepsItsLineBreaks) {
    QString big;
    for (int i = 0; i < 40000; ++i) {
        big += QStringLiteral("pasted line %1\r\n").arg(i);
    }
    putOnClipboard(big);
    click(button("cmdTextPaste"));
    EXPECT_FALSE(textBox()->isReadOnly());
    EXPECT_TRUE(textBox()->toolTip().isEmpty());
    EXPECT_EQ(textBox()->toPlainText(), QString(big).replace("\r\n", "\n"));
    EXPECT_EQ(window->boxText(Source::Text), big);

    QTest::keyClick(textBox(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(textBox(), "typed");
    EXPECT_EQ(window->boxText(Source::Text), big + "typed");
    // Removing a line break takes its CR LF whole.
    QTest::keyClick(textBox(), Qt::Key_Home);
    QTest::keyClick(textBox(), Qt::Key_Backspace);
    EXPECT_EQ(window->boxText(Source::Text), big.chopped(2) + "typed");
    QTest::keyClick(textBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->boxText(Source::Text), big + "typed");
}

TEST_F(EncodeWindow, ChoosingASourceResetsTheStatusAndTheResultButNotTheButtons) {
    typeText("abcd");
    click(button("cmdEncode"));
    ASSERT_EQ(status(), "TEXT successfully Encoded!");
    click(urlBox());
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(status(), kWaiting);
    EXPECT_TRUE(stResult.isEmpty());
    EXPECT_TRUE(button("cmdCopy")->isButtonEnabled());
    click(button("cmdView"));
    EXPECT_EQ(beep.beeps, 1);

    button("cmdTextPaste")->setFocus();
    EXPECT_EQ(selected(), 1) << "a Paste button chooses nothing";
    QTest::keyClick(button("cmdTextPaste"), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), textBox());
    EXPECT_EQ(selected(), 2) << "tabbing into a box chooses it";
}

// No character is lost to the system code page: a text it cannot hold is encoded as
// UTF-8, the status line's note says so, and the Base64 decodes back to the text.
TEST_F(EncodeWindow, ATextBeyondTheCodePageIsEncodedAsUtf8AndSaysSo) {
    const QString text =
        QString::fromUtf8("Hello \xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80");
    putOnClipboard(text);
    click(button("cmdTextPaste"));
    ASSERT_EQ(window->boxText(Source::Text), text);
    click(button("cmdEncode"));
    EXPECT_EQ(status(), "TEXT successfully Encoded!");
    EXPECT_EQ(stResult, "SGVsbG8gw6kg5pel5pysIPCfmIA=");
    EXPECT_EQ(statusNote().contains("UTF-8"), !kavrel::test::systemCodePageIsUtf8())
        << statusNote().toStdString();
    EXPECT_EQ(clsBASE64().Decode(stResult), text);
}

TEST_F(EncodeWindow, StatusLineCopiesItselfWhenClicked) {
    typeText("abcd");
    click(button("cmdEncode"));
    click(control<QLabel>("lblStatus"));
    EXPECT_EQ(clipboardText(), "TEXT successfully Encoded!");
}

TEST_F(EncodeWindow, EscapeLeavesTheWindowOpenCloseCloses) {
    click(textBox());
    QTest::keyClick(textBox(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    click(button("cmdClose"));
    EXPECT_FALSE(window->isVisible());
}

// A text dropped onto a box goes in there and chooses the box's source, as a click or a
// paste does.
TEST_F(EncodeWindow, ATextDroppedOnABoxChoosesItsSource) {
    struct Row {
        Source box;
        Source chosenBefore;
    };
    for (const Row &row : {Row{Source::Text, Source::Url}, Row{Source::Url, Source::Text}}) {
        click(row.chosenBefore == Source::Url ? static_cast<QWidget *>(urlBox()) : textBox());
        ASSERT_EQ(selected(), static_cast<int>(row.chosenBefore));
        QMimeData mime;
        mime.setText("dropped http");
        QWidget *target =
            row.box == Source::Text ? textBox()->viewport() : static_cast<QWidget *>(urlBox());
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(window->boxText(row.box).contains("dropped http"));
        EXPECT_EQ(selected(), static_cast<int>(row.box));
    }
}

// Both redo keys redo in both boxes, whichever the platform's own is.
TEST_F(EncodeWindow, CtrlYAndCtrlShiftZRedo) {
    const QKeyCombination redoKeys[] = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)};
    int round = 0;
    for (const QKeyCombination redo : redoKeys) {
        for (QWidget *box : {static_cast<QWidget *>(urlBox()), static_cast<QWidget *>(textBox())}) {
            SCOPED_TRACE(QKeySequence(redo).toString().toStdString() + " in " +
                         box->objectName().toStdString());
            const Source source = box == urlBox() ? Source::Url : Source::Text;
            click(box);
            QTest::keyClicks(box, QStringLiteral(" round %1").arg(++round));
            const QString typed = window->boxText(source);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_NE(window->boxText(source), typed) << "nothing was undone";
            QTest::keyClick(box, redo.key(), redo.keyboardModifiers());
            EXPECT_EQ(window->boxText(source), typed);
        }
    }
}

TEST_F(EncodeWindow, AltF4IsSwallowedButNotWithShiftOrCtrl) {
    click(textBox());
    EXPECT_EQ(kavrel::test::altF4PressesReaching(textBox()),
              (QStringList{"Alt+Shift+F4", "Ctrl+Alt+F4"}));
}

class EncodeFiles : public EncodeWindow {
protected:
    // Chooses the input through Browse and the Open dialog.
    void browse(const QString &path) {
        answerModal<QFileDialog>([path](QFileDialog *d) { kavrel::test::choose(d, path); });
        click(button("cmdBrowse"));
    }
    kavrel::test::TempDir dir;
};

TEST_F(EncodeFiles, AFileIsEncodedIntoTheNameTheSaveDialogProposes) {
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i) {
        bytes.append(static_cast<char>(i * 7));
    }
    const QString input = dir.write("report.pdf", bytes);
    browse(input);
    EXPECT_EQ(fileBox()->text(), QDir::toNativeSeparators(input));
    EXPECT_EQ(selected(), 0);

    QString proposed;
    answerModal<QFileDialog>([&](QFileDialog *d) {
        proposed = kavrel::test::nameShown(d);
        kavrel::test::choose(d, dir.path(proposed));
    });
    click(button("cmdEncode"));
    ASSERT_NO_FATAL_FAILURE(finishConversion());
    EXPECT_EQ(proposed, "report.pdf.b64");
    EXPECT_EQ(status(), "FILE successfully Encoded as: report.pdf.b64");
    ASSERT_TRUE(clsBASE64().EncodeFile(input, dir.path("reference"), true));
    EXPECT_EQ(kavrel::test::readAll(dir.path("report.pdf.b64")),
              kavrel::test::readAll(dir.path("reference")));
    EXPECT_FALSE(button("cmdView")->isButtonEnabled()) << "a file keeps no result";
    EXPECT_NE(window->cursor().shape(), Qt::BusyCursor) << "the busy cursor is gone";
}

// A path of fewer than six characters beeps; from six on, the Save dialog opens.
TEST_F(EncodeFiles, TheFileBoxNeedsSixCharacters) {
    for (const char *path : {"/a/b/", "/a/b/c"}) {
        const bool enough = std::strlen(path) >= 6;
        fileBox()->setText(path);
        click(option(0));
        const int beepsBefore = beep.beeps;
        bool asked = false;
        if (enough) {
            answerModal<QFileDialog>([&](QFileDialog *d) {
                asked = true;
                kavrel::test::cancel(d);
            });
        }
        click(button("cmdEncode"));
        ASSERT_NO_FATAL_FAILURE(finishConversion());
        EXPECT_EQ(beep.beeps - beepsBefore, enough ? 0 : 1) << path;
        EXPECT_EQ(asked, enough) << path;
        EXPECT_EQ(status(), enough ? "FILE Encoding failed!" : kWaiting) << path;
    }
}

// While the window is open every other dialog appears in the middle of the screen; once
// it is closed, they are placed as Qt places them again.
TEST_F(EncodeFiles, DialogsAreCentredOnlyWhileTheWindowIsOpen) {
    QWidget corner;
    corner.setGeometry(0, 0, 200, 100);
    corner.show();
    const auto boxPlace = [&corner] {
        QRect placed;
        answerModal<QMessageBox>([&](QMessageBox *box) {
            placed = box->frameGeometry();
            box->accept();
        });
        QMessageBox::information(&corner, "Kavrel", "A message");
        return placed;
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect whileOpen = boxPlace();
    EXPECT_EQ(whileOpen.topLeft(), kavrel::dialogs::centredOrigin(screen.size(), whileOpen.size()));
    click(button("cmdClose"));
    const QRect afterClose = boxPlace();
    EXPECT_NE(afterClose.topLeft(),
              kavrel::dialogs::centredOrigin(screen.size(), afterClose.size()));
}

TEST_F(EncodeFiles, CancellingTheSaveDialogWritesNothing) {
    browse(dir.write("report.pdf", "data"));
    const QStringList before = dir.entries();
    answerModal<QFileDialog>([](QFileDialog *d) { kavrel::test::cancel(d); });
    click(button("cmdEncode"));
    ASSERT_NO_FATAL_FAILURE(finishConversion());
    EXPECT_EQ(status(), "FILE Encoding failed!");
    EXPECT_EQ(dir.entries(), before);
}

TEST_F(EncodeFiles, CancellingTheOpenDialogEmptiesTheFileBox) {
    fileBox()->setText("/some/file");
    answerModal<QFileDialog>([](QFileDialog *d) { kavrel::test::cancel(d); });
    click(button("cmdBrowse"));
    EXPECT_TRUE(fileBox()->text().isEmpty());
}

TEST_F(EncodeFiles, AFileGoneAfterBrowseFailsWithoutAFile) {
    const QString input = dir.write("gone.bin", "data");
    browse(input);
    QFile::remove(input);
    answerModal<QFileDialog>([&](QFileDialog *d) { kavrel::test::choose(d, dir.path("out.b64")); });
    click(button("cmdEncode"));
    ASSERT_NO_FATAL_FAILURE(finishConversion());
    EXPECT_EQ(status(), "FILE Encoding failed!");
    EXPECT_EQ(statusNote(), QStringLiteral("Cannot read gone.bin: ") +
                                QString::fromStdString(kavrel::test::systemReason(ENOENT)));
    EXPECT_TRUE(dir.entries().isEmpty());
}

TEST_F(EncodeFiles, AnUnwritableTargetStaysAsItWas) {
    browse(dir.write("in.bin", "data"));
    const QString target = dir.write("locked.b64", "old");
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    kavrel::test::chooseReplacing(target);
    click(button("cmdEncode"));
    ASSERT_NO_FATAL_FAILURE(finishConversion());
    EXPECT_EQ(status(), "FILE Encoding failed!");
    EXPECT_EQ(statusNote(), QStringLiteral("Cannot replace locked.b64: ") +
                                QString::fromStdString(kavrel::test::systemReason(EACCES)));
    EXPECT_EQ(kavrel::test::readAll(target), "old");
    EXPECT_EQ(dir.entries(), (QStringList{"in.bin", "locked.b64"}));
}

TEST_F(EncodeFiles, AFileDroppedOnTheWindowBecomesTheFileSource) {
    const QString input = dir.write("dropped.txt", "x");
    click(textBox());
    ASSERT_EQ(selected(), 2);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(input)});
    for (QWidget *target : {static_cast<QWidget *>(window.get()), textBox()->viewport()}) {
        fileBox()->clear();
        click(textBox());
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(fileBox()->text(), QDir::toNativeSeparators(input));
        EXPECT_EQ(selected(), 0);
        EXPECT_TRUE(textBox()->toPlainText().isEmpty()) << "not dropped in as text";
    }
}

}  // namespace

// In the program's own font, no source's caption touches its option button.
TEST_F(EncodeWindow, NoCaptionTouchesItsOption) {
    for (int i = 0; i < 3; ++i) {
        const QLabel *caption = control<QLabel>(QStringLiteral("lblMisc(%1)").arg(i));
        EXPECT_LE(caption->geometry().right() + 2, option(i)->x()) << caption->text().toStdString();
    }
}

// Assistive technology tells the two Paste buttons apart, and names every box; the
// captions stay as they are.
TEST_F(EncodeWindow, EveryControlHasANameThatSaysWhatItIs) {
    struct Named {
        QWidget *control;
        const char *name;
    };
    for (const Named &n :
         {Named{button("cmdUrlPaste"), "Paste Url"}, Named{button("cmdTextPaste"), "Paste Text"},
          Named{button("cmdEncode"), "Encode"}, Named{fileBox(), "File"}, Named{urlBox(), "Url"},
          Named{textBox(), "Text"}}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(n.control);
        ASSERT_NE(a, nullptr) << n.name;
        EXPECT_EQ(a->text(QAccessible::Name), n.name);
    }
    EXPECT_EQ(button("cmdUrlPaste")->caption(), "Paste");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(button("cmdTextPaste"))
                     ->text(QAccessible::Description)
                     .isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.get())->role(), QAccessible::Dialog);
}

// Focus marks show once the keyboard is used in the window, as the platform shows them:
// the mouse leaves none, and from the first Tab the buttons, the read-only File box and
// the option buttons without a caption show a dotted mark while they have the focus.
TEST_F(EncodeWindow, FocusMarksShowOnceTheKeyboardIsUsed) {
    XPCmdButton *encode = button("cmdEncode");
    const QImage unfocused = encode->surface().copy();
    encode->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(encode->surface(), unfocused) << "no mark for the mouse";
    const QImage fileByMouse = [this] {
        click(fileBox());
        return fileBox()->grab().toImage();
    }();
    const QImage optionByMouse = [this] {
        option(0)->setFocus(Qt::MouseFocusReason);
        return option(0)->grab().toImage();
    }();

    QTest::keyClick(option(0), Qt::Key_Tab);
    option(0)->setFocus(Qt::BacktabFocusReason);
    EXPECT_NE(option(0)->grab().toImage(), optionByMouse) << "the first option";
    fileBox()->setFocus(Qt::TabFocusReason);
    EXPECT_NE(fileBox()->grab().toImage(), fileByMouse) << "the File box";
    encode->setFocus(Qt::TabFocusReason);
    const QImage marked = encode->surface();
    ASSERT_NE(marked, unfocused) << "the button";
    // The mark is a dotted rectangle inside the face: the edge stays as it was.
    EXPECT_EQ(marked.pixel(0, marked.height() / 2), unfocused.pixel(0, unfocused.height() / 2));
    int changed = 0;
    for (int x = 0; x < marked.width(); ++x) {
        changed += marked.pixel(x, marked.height() / 2) != unfocused.pixel(x, marked.height() / 2);
    }
    // Its dots take every other pixel: one or two of them on the middle row.
    EXPECT_GE(changed, 1);
    EXPECT_LE(changed, 2) << "only the mark's sides change on the middle row";
}
