// frmDECODE as a user meets it: where it differs from the Encode window (the paste rule,
// the dialogs, the output name, Copy of a single character) and its files.
#include <gtest/gtest.h>

#include <cerrno>

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "AltF4Presses.h"
#include "ConversionWindowTest.h"
#include "ModalAnswer.h"
#include "PlatformText.h"
#include "ProgramResult.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "WindowDriver.h"
#include "XPCmdButton.h"
#include "clsBASE64.h"
#include "frmDECODE.h"

using kavrel::Source;
using kavrel::stResult;
using kavrel::test::answerModal;
using kavrel::test::click;
using kavrel::test::readAll;

namespace {

using kavrel::test::kWaiting;

class DecodeWindow : public kavrel::test::ConversionWindowTest<frmDECODE> {
protected:
    DecodeWindow() : ConversionWindowTest("optDecode", "txtDec") {}
};

TEST_F(DecodeWindow, OpensAsItsLayoutSays) {
    EXPECT_EQ(window->windowTitle(), "Decode (Base64 to Normal)");
    EXPECT_EQ(window->size(), QSize(521, 251));
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(status(), kWaiting);
    EXPECT_EQ(control<QWidget>("cmdDecode")->geometry(), QRect(63, 207, 94, 34));
    EXPECT_EQ(control<QWidget>("txtDecText")->geometry(), QRect(63, 78, 370, 94));
    EXPECT_FALSE(button("cmdCopy")->isButtonEnabled());
    EXPECT_FALSE(button("cmdView")->isButtonEnabled());
    // Cream on orange in the File box, dark grey on peach in the other two.
    EXPECT_EQ(fileBox()->palette().color(QPalette::Text), QColor(0xFF, 0xF8, 0xEF));
    EXPECT_EQ(fileBox()->palette().color(QPalette::Base), QColor(0xFF, 0xB7, 0x5C));
    for (QWidget *box : {static_cast<QWidget *>(urlBox()), static_cast<QWidget *>(textBox())}) {
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(0x42, 0x42, 0x42));
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xFF, 0xC6, 0x7F));
    }
}

// A result an Encode window left behind cannot be reached from a new Decode window.
TEST_F(DecodeWindow, AnEarlierResultStaysButOutOfReach) {
    window.reset();
    stResult = "left by the Encode window";
    window = std::make_unique<frmDECODE>(&owner);
    ASSERT_TRUE(kavrel::test::showActive(window.get()));
    EXPECT_EQ(stResult, "left by the Encode window");
    EXPECT_FALSE(button("cmdCopy")->isButtonEnabled());
    EXPECT_FALSE(button("cmdView")->isButtonEnabled());
}

struct PasteCase {
    QString clipboard;
    bool pasted;
};

TEST_F(DecodeWindow, EitherPasteTakesOnlyWhatTheEngineCallsBase64) {
    const PasteCase cases[] = {
        {"YWJjZA==", true},
        {"YWJj\r\nZA==\r\n", true},
        {"QQ", true},  // no length rule
        {"http://example.org", false},
        {"YW=Jj", false},
        {"", false},
    };
    for (const Source box : {Source::Url, Source::Text}) {
        const char *pasteButton = box == Source::Url ? "cmdUrlPaste" : "cmdTextPaste";
        QWidget *boxWidget = box == Source::Url ? static_cast<QWidget *>(urlBox()) : textBox();
        for (const PasteCase &c : cases) {
            QGuiApplication::clipboard()->setText(c.clipboard);
            urlBox()->setText("before");
            textBox()->setPlainText("before");
            click(fileBox());
            click(button(pasteButton));
            EXPECT_EQ(window->boxText(box), c.pasted ? c.clipboard : "before") << pasteButton;
            EXPECT_EQ(boxWidget->hasFocus(), c.pasted) << c.clipboard.toStdString();
            EXPECT_EQ(selected(), c.pasted ? static_cast<int>(box) : 0);
        }
    }
}

// A refused paste changes nothing but the status line's note, which says why, and beeps:
// the box keeps its text, the kept result and the chosen source stay.
TEST_F(DecodeWindow, ARefusedPasteLeavesBoxStatusAndResult) {
    typeText("QUJD");
    click(button("cmdDecode"));
    ASSERT_EQ(status(), "TEXT successfully Decoded!");
    QGuiApplication::clipboard()->setText("not base64!");
    const int beepsBefore = beep.beeps;
    click(button("cmdTextPaste"));
    click(button("cmdUrlPaste"));
    EXPECT_EQ(beep.beeps - beepsBefore, 2);
    EXPECT_EQ(window->boxText(Source::Text), "QUJD");
    EXPECT_EQ(statusNote(), "Not pasted: the clipboard's text is not Base64.");
    EXPECT_EQ(status(), "TEXT successfully Decoded!");
    EXPECT_EQ(stResult, "ABC");
    EXPECT_EQ(selected(), 2);
}

TEST_F(DecodeWindow, TabKeyWalksTheTabOrderAndTypesNoTab) {
    typeText("QUJD");
    control<QWidget>("optDecode(0)")->setFocus();
    const char *const stops[] = {"optDecode(0)", "cmdBrowse",    "txtDecUrl", "cmdUrlPaste",
                                 "txtDecText",   "cmdTextPaste", "cmdDecode", "cmdClose",
                                 "txtDecFile",   "optDecode(0)"};
    for (std::size_t i = 1; i < std::size(stops); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), stops[i]);
    }
    EXPECT_EQ(window->boxText(Source::Text), "QUJD");
}

TEST_F(DecodeWindow, EscapeLeavesTheWindowOpen) {
    click(urlBox());
    QTest::keyClick(urlBox(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DecodeWindow, AltF4IsSwallowedButNotWithShiftOrCtrl) {
    click(urlBox());
    EXPECT_EQ(kavrel::test::altF4PressesReaching(urlBox()),
              (QStringList{"Alt+Shift+F4", "Ctrl+Alt+F4"}));
}

TEST_F(DecodeWindow, PastedLinesDecodeFromTheUrlBox) {
    const QString encoded = clsBASE64().Encode(QString(100, u'x'));
    ASSERT_TRUE(encoded.contains("\r\n"));
    QGuiApplication::clipboard()->setText(encoded);
    click(button("cmdUrlPaste"));
    click(button("cmdDecode"));
    EXPECT_EQ(status(), "URL successfully Decoded!");
    EXPECT_EQ(stResult, QString(100, u'x'));
}

// A result of one character is copied too, once; then Copy and View are off.
TEST_F(DecodeWindow, OneCharacterIsCopiedOnceThenCopyAndViewAreOff) {
    typeText("QQ==");
    click(button("cmdDecode"));
    EXPECT_EQ(status(), "TEXT successfully Decoded!");
    EXPECT_EQ(stResult, "A");
    click(button("cmdCopy"));
    EXPECT_EQ(clipboardText(), "A");
    QGuiApplication::clipboard()->setText("other");
    click(button("cmdCopy"));
    EXPECT_EQ(clipboardText(), "other");
    EXPECT_FALSE(button("cmdCopy")->isButtonEnabled());
    EXPECT_FALSE(button("cmdView")->isButtonEnabled());
}

struct FailureCase {
    Source box;
    const char *status;
};

// Typed text meets the engine only at Decode (a paste would refuse it); a refusal
// empties the result.
TEST_F(DecodeWindow, RefusedTextFailsAndDisablesCopyAndView) {
    const FailureCase cases[] = {
        {Source::Url, "URL Decoding failed!"},
        {Source::Text, "TEXT Decoding failed!"},
    };
    for (const FailureCase &c : cases) {
        const auto typeInBox = [&](const char *text) {
            if (c.box == Source::Url) {
                urlBox()->clear();
                typeUrl(text);
            } else {
                textBox()->clear();
                typeText(text);
            }
        };
        typeInBox("YWJjZA==");
        click(button("cmdDecode"));
        ASSERT_TRUE(button("cmdView")->isButtonEnabled()) << c.status;
        typeInBox("YWJjZ");  // not a whole number of groups
        click(button("cmdDecode"));
        EXPECT_EQ(status(), c.status);
        EXPECT_TRUE(stResult.isEmpty()) << c.status;
        EXPECT_FALSE(button("cmdCopy")->isButtonEnabled()) << c.status;
        EXPECT_FALSE(button("cmdView")->isButtonEnabled()) << c.status;
    }

    urlBox()->clear();
    click(urlBox());
    QTest::keyClicks(urlBox(), "abc");
    click(button("cmdDecode"));
    EXPECT_EQ(beep.beeps, 1) << "under four characters";
    EXPECT_EQ(status(), kWaiting);
}

// The status line keeps its words; why, or what with, is its tooltip and its accessible
// description, and a change of source clears it.
TEST_F(DecodeWindow, TheStatusLineTellsWhyOnRequest) {
    struct Case {
        const char *typed;
        const char *status;
        const char *note;
    };
    const Case cases[] = {
        {"YWJjZ", "TEXT Decoding failed!",
         "5 characters without line breaks, not whole groups of four: 3 characters missing or 1 "
         "character too many; the unfinished group begins at offset 4"},
        {"YW!jZA==", "TEXT Decoded, with a problem!",
         "decoded with 1 character outside the Base64 alphabet read as zero bits, the first '!' "
         "(U+0021) at offset 2"},
        {"YWJjZA==", "TEXT successfully Decoded!", ""},
    };
    auto *statusLine = control<QLabel>(QStringLiteral("lblStatus"));
    for (const Case &c : cases) {
        textBox()->clear();
        typeText(c.typed);
        click(button("cmdDecode"));
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(statusLine->toolTip(), c.note);
        EXPECT_EQ(statusLine->accessibleDescription(), c.note);
    }
    typeText("YWJjZ");
    click(button("cmdDecode"));
    click(option(1));
    EXPECT_EQ(statusLine->toolTip(), "");
}

class DecodeFiles : public DecodeWindow {
protected:
    void browse(const QString &path) {
        answerModal<QFileDialog>([path, this](QFileDialog *d) {
            browseTitle = d->windowTitle();
            browseFilter = d->selectedNameFilter();
            kavrel::test::choose(d, path);
        });
        click(button("cmdBrowse"));
    }
    // Decodes the File box's file into the name typed in the Save dialog; says yes when
    // asked to replace.
    void decodeInto(const QString &typedName) {
        answerModal<QFileDialog>([this, typedName](QFileDialog *d) {
            proposed = kavrel::test::nameShown(d);
            if (QFileInfo::exists(dir.path(typedName))) {
                answerModal<QMessageBox>(
                    [](QMessageBox *box) { click(box->button(QMessageBox::Yes)); });
            }
            kavrel::test::choose(d, dir.path(typedName));
        });
        click(button("cmdDecode"));
        ASSERT_NO_FATAL_FAILURE(finishConversion());
    }

    kavrel::test::TempDir dir;
    QString browseTitle, browseFilter, proposed;
};

struct NameCase {
    const char *typed;
    const char *written;
};

TEST_F(DecodeFiles, TheWrittenFileLosesB64FromItsName) {
    const QByteArray plain = "%PDF-1.4 not really a pdf\n\x01\x02\x03";
    const QString input =
        dir.write("report.pdf.b64", "JVBERi0xLjQgbm90IHJlYWxseSBhIHBkZgoBAgM=\r\n");
    ASSERT_TRUE(clsBASE64().DecodeFile(input, dir.path("reference"), true));
    ASSERT_EQ(readAll(dir.path("reference")), plain);
    QFile::remove(dir.path("reference"));
    browse(input);
    EXPECT_EQ(browseTitle, "Select File to Decode...");
    EXPECT_EQ(browseFilter, "Base64 Encoded Files (*.b64)");
    EXPECT_EQ(fileBox()->text(), QDir::toNativeSeparators(input));

    dir.write("report.pdf", "an older report.pdf, replaced");
    const NameCase cases[] = {
        {"report.pdf.b64", "report.pdf"},
        {"data.B64", "data"},
        {"photo.B64.jpg", "photo.jpg"},
        {"notes.txt", "notes.txt"},
    };
    for (const NameCase &c : cases) {
        decodeInto(c.typed);
        EXPECT_EQ(proposed, "report.pdf.b64") << "the input's own name";
        EXPECT_EQ(status(), QStringLiteral("FILE successfully Decoded as: ") + c.written);
        EXPECT_EQ(readAll(dir.path(c.written)), plain) << c.written;
    }
    EXPECT_EQ(dir.entries(),
              (QStringList{"data", "notes.txt", "photo.jpg", "report.pdf", "report.pdf.b64"}));
    EXPECT_EQ(readAll(input), "JVBERi0xLjQgbm90IHJlYWxseSBhIHBkZgoBAgM=\r\n");
}

TEST_F(DecodeFiles, CancelOrAFileThatIsNotBase64WritesNothing) {
    browse(dir.write("in.b64", "QUJD"));
    answerModal<QFileDialog>([](QFileDialog *d) { kavrel::test::cancel(d); });
    click(button("cmdDecode"));
    EXPECT_EQ(status(), "FILE Decoding failed!");

    // Binary bytes: without their CR and LF not a whole number of groups.
    browse(dir.write("picture.png.b64", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHD", 15)));
    decodeInto("picture.png");
    EXPECT_EQ(status(), "FILE Decoding failed!");
    EXPECT_TRUE(control<QLabel>(QStringLiteral("lblStatus"))
                    ->toolTip()
                    .contains("without line breaks, not whole groups of four"))
        << "the file's reason too";
    EXPECT_EQ(dir.entries(), (QStringList{"in.b64", "picture.png.b64"}));
}

// What stopped the output from being written is said as the system says it.
TEST_F(DecodeFiles, AnUnwritableTargetSaysWhy) {
    browse(dir.write("in.b64", "QUJD"));
    QFile::setPermissions(dir.write("locked", "old"), QFileDevice::ReadOwner);
    decodeInto("locked");
    EXPECT_EQ(status(), "FILE Decoding failed!");
    EXPECT_EQ(statusNote(), QStringLiteral("Cannot replace locked: ") +
                                QString::fromStdString(kavrel::test::systemReason(EACCES)));
    EXPECT_EQ(readAll(dir.path("locked")), "old");
}

}  // namespace

namespace {

// What people paste, as each source gets it: the bytes it stands for, the status line and
// the note that says what was recognised.
struct FormCase {
    const char *name;
    QString text;
    QByteArray bytes;
    const char *status;  // after "TEXT ", "URL " or "FILE "
    QString note;
    QString mediaType;   // the kept result's
    bool inFile = true;  // a file decodes it too
    bool pasted = true;  // else typed: a paste takes only what can be decoded
};

const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/"
    "4iOeWQAAAABJRU5ErkJggg==");

const FormCase kForms[] = {
    {"URL-safe", "-__-IGJpbmFyeT8-", QByteArray::fromHex("fbfffe2062696e6172793f3e"),
     "successfully Decoded!", "URL-safe alphabet", ""},
    {"URL-safe over lines, unpadded", "-__-IGJp\r\nbmFyeT8\r\n",
     QByteArray::fromHex("fbfffe2062696e6172793f"), "successfully Decoded!",
     "URL-safe alphabet, no padding", ""},
    {"unpadded", "SGVsbG8", "Hello", "successfully Decoded!", "no padding", ""},
    {"data: URI of a picture", "data:image/png;base64," + QString::fromLatin1(kPng.toBase64()),
     kPng, "successfully Decoded!", "data: URI, image/png", "image/png"},
    {"data: URI over lines, after blanks",
     "  data:image/png;base64,\r\n" + QString::fromLatin1(kPng.toBase64()).insert(40, "\r\n"), kPng,
     "successfully Decoded!", "data: URI, image/png", "image/png"},
    {"data: URI without a media type", "DATA:;base64,QUJD", "ABC", "successfully Decoded!",
     "data: URI, text/plain", "text/plain"},
    {"PEM block with headers",
     "-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\nDEK-Info: DES-EDE3-CBC,1\n\n"
     "QUJD\nREVG\n-----END RSA PRIVATE KEY-----\n",
     "ABCDEF", "successfully Decoded!", "PEM block RSA PRIVATE KEY", ""},
    {"two PEM blocks",
     "-----BEGIN CERTIFICATE-----\r\nQUJD\r\n-----END CERTIFICATE-----\r\n"
     "-----BEGIN CERTIFICATE-----\r\nREVG\r\n-----END CERTIFICATE-----\r\n",
     "ABC", "successfully Decoded!", "PEM block CERTIFICATE (the first of 2)", ""},
    {"JSON Web Token",
     "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0IiwibmFtZSI6IkvDpCJ9."
     "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8",
     "{\"alg\":\"HS256\",\"typ\":\"JWT\"}\n{\"sub\":\"1234\",\"name\":\"K\xc3\xa4\"}",
     "successfully Decoded!",
     "JSON Web Token: header and payload, one per line; its signature of 32 bytes is not shown", "",
     false},
    {"both alphabets", "QUJD+/-_", QByteArray::fromHex("414243fbf000"), "Decoded, with a problem!",
     "decoded with 2 characters outside the Base64 alphabet read as zero bits, the first '-' "
     "(U+002D) at offset 6",
     "", false},
    {"characters outside every alphabet", "QUJD!!!!RA==", QByteArray::fromHex("41424300000044"),
     "Decoded, with a problem!",
     "decoded with 4 characters outside the Base64 alphabet read as zero bits, the first '!' "
     "(U+0021) at offset 4",
     "", false, false},
    {"plain Base64", "YWJj\r\nZA==\r\n", "abcd", "successfully Decoded!", "", ""},
};

TEST_F(DecodeFiles, RecogniseWhatPeoplePaste) {
    for (const FormCase &c : kForms) {
        for (const Source box : {Source::Text, Source::Url}) {
            const bool url = box == Source::Url;
            if (c.pasted) {
                QGuiApplication::clipboard()->setText(c.text);
                click(button(url ? "cmdUrlPaste" : "cmdTextPaste"));
            } else if (url) {
                click(option(1));
                urlBox()->clear();
                typeUrl(c.text);
            } else {
                click(option(2));
                textBox()->clear();
                typeText(c.text);
            }
            ASSERT_EQ(window->boxText(box), c.text) << c.name << ": the paste was refused";
            click(button("cmdDecode"));
            EXPECT_EQ(status(), QString(url ? "URL " : "TEXT ") + c.status) << c.name;
            EXPECT_EQ(statusNote(), c.note) << c.name;
            EXPECT_EQ(kavrel::stResultBytes, c.bytes) << c.name;
            EXPECT_EQ(kavrel::stResultMediaType, c.mediaType) << c.name;
        }
        if (!c.inFile) {
            continue;
        }
        const QString input = dir.write("pasted.b64", c.text.toUtf8());
        click(option(0));
        browse(input);
        decodeInto("pasted");
        const QString fileStatus = QString(c.status) == "successfully Decoded!"
                                       ? QStringLiteral("FILE successfully Decoded as: pasted")
                                       : QStringLiteral("FILE Decoded, with a problem, as: pasted");
        EXPECT_EQ(status(), fileStatus) << c.name;
        EXPECT_EQ(statusNote(), c.note) << c.name;
        EXPECT_EQ(readAll(dir.path("pasted")), c.bytes) << c.name;
    }
}

}  // namespace
