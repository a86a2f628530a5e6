// What Encode converts is what the Text box shows: random sequences of what a user does
// in the box (typing, Return, Backspace and Delete across lone CRs, LFs and CR LFs,
// selections typed over, Ctrl+V, the Paste button, drops from elsewhere, undo and
// redo), and after each one the kept text, its line
// breaks read as the box shows them, must be the box's text. At the end of each sequence
// undo takes everything back and redo gives it all again, exactly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <random>

#include "ConversionWindowTest.h"
#include "QStringPrinter.h"
#include "WindowDriver.h"
#include "clsBASE64.h"
#include "frmENCODE.h"

using kavrel::Source;
using kavrel::test::click;

namespace {

// Each test gets a frmENCODE through the ConversionWindowTest base, reached below as window,
// textBox(), button() and putOnClipboard(); the two names are passed to that base as they stand.
class TextBoxTruth : public kavrel::test::ConversionWindowTest<frmENCODE> {
protected:
    TextBoxTruth() : ConversionWindowTest("optEncode", "txtEnc") {}
};

// A text as a multi-line box shows it: each CR LF, lone CR and LF one line break.
QString asShown(QString text) {
    // CR LF must be folded before lone CRs: "a\r\nb" becomes "a\nb", but with the CRs replaced
    // first it would become "a\n\nb", two breaks where the box shows one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Drops text at a place in the box, as a drag from another program does.
void dropAt(QPlainTextEdit *box, QPoint at, const QString &text) {
    // The MIME data lives on the stack; both events point at it, and sendEvent delivers each one
    // before returning, so it outlives them.
    QMimeData mime;
    mime.setText(text);
    QWidget *target = box->viewport();
    // The enter event goes first, as a real drag sends it before the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

// Rows of the program's known faults first, then the random sequences.
TEST_F(TextBoxTruth, ReturnAfterALoneCrIsALineBreakOfItsOwn) {
    // The pasted text ends in a lone CR, so Ctrl+End puts the cursor after it, on an empty last
    // line, where Return then adds a break of its own.
    putOnClipboard("ab\rcd\r");
    click(button("cmdTextPaste"));
    QTest::keyClick(textBox(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(textBox(), Qt::Key_Return);
    QTest::keyClicks(textBox(), "zz");
    QTest::keyClick(textBox(), Qt::Key_Left);
    QTest::keyClicks(textBox(), "Y");
    // Traced: "ab", CR, "cd", CR shows as "ab\ncd\n"; Return adds "\n"; "zz" is typed, Left steps
    // between the z's and "Y" goes there, giving "zYz".
    EXPECT_EQ(textBox()->toPlainText(), "ab\ncd\n\nzYz");
    // The kept text is printed raw on failure, so its CRs can be told from LFs.
    EXPECT_EQ(asShown(window->boxText(Source::Text)), textBox()->toPlainText())
        << "kept: " << window->boxText(Source::Text).toStdString();
}

TEST_F(TextBoxTruth, DeletingWhatStoodBetweenALoneCrAndAnLfKeepsTwoBreaks) {
    putOnClipboard("ab\rX\ncd");
    click(button("cmdTextPaste"));
    QTest::keyClick(textBox(), Qt::Key_Home, Qt::ControlModifier);
    // After Ctrl+Home, Down lands on the second shown line, just before the "X" that stands
    // between the lone CR and the LF.
    QTest::keyClick(textBox(), Qt::Key_Down);
    // Deleting "X" leaves a CR directly followed by an LF; if the kept text joined them into one
    // CR LF, asShown would give a single break against the box's two.
    QTest::keyClick(textBox(), Qt::Key_Delete);
    EXPECT_EQ(textBox()->toPlainText(), "ab\n\ncd");
    EXPECT_EQ(asShown(window->boxText(Source::Text)), textBox()->toPlainText());
}

TEST_F(TextBoxTruth, RandomEditsNeverDriftFromTheBox) {
    // The pieces mix lone CRs, LFs, CR LFs and runs of them, plus characters outside ASCII.
    const QString pieces[] = {"\r", "\n", "\r\n", "ab\rcd\r", "x\ny", "p\r\nq", "\r\r\n\n", "é€"};
    // A fixed seed makes every run play the same sequences, so a failure can be replayed.
    std::mt19937 random(20261214);
    // Returns a value from 0 to n-1.
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    constexpr int kSequences = 3000;
    constexpr int kSteps = 20;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        QStringList done;
        // Each sequence starts from a random piece followed by "seed", pasted with the Paste
        // button.
        putOnClipboard(pieces[pick(std::size(pieces))] + QStringLiteral("seed"));
        click(button("cmdTextPaste"));
        for (int step = 0; step < kSteps; ++step) {
            QPlainTextEdit *box = textBox();
            // Values 0 to 10 and 12 have their own cases; only 11 falls to the default, End.
            switch (pick(13)) {
                case 0:
                    QTest::keyClicks(box, QString(QChar(u'a' + pick(26))));
                    done << "type";
                    break;
                case 1:
                    QTest::keyClick(box, Qt::Key_Return);
                    done << "Return";
                    break;
                case 2:
                    QTest::keyClick(box, Qt::Key_Backspace);
                    done << "Backspace";
                    break;
                case 3:
                    QTest::keyClick(box, Qt::Key_Delete);
                    done << "Delete";
                    break;
                case 4:
                    QTest::keyClick(box, pick(2) == 0 ? Qt::Key_Left : Qt::Key_Right);
                    done << "Left/Right";
                    break;
                case 5:
                    QTest::keyClick(box, pick(2) == 0 ? Qt::Key_Up : Qt::Key_Down);
                    done << "Up/Down";
                    break;
                case 6:
                    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
                    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
                    done << "select 2";
                    break;
                case 7: {
                    const QString piece = pieces[pick(std::size(pieces))];
                    putOnClipboard(piece);
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                    // The log writes each CR as R and each LF as N, so it stays on one line.
                    done << "Ctrl+V " + QString(piece).replace(u'\r', u'R').replace(u'\n', u'N');
                    break;
                }
                case 8:
                    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
                    done << "undo";
                    break;
                case 9:
                    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
                    done << "redo";
                    break;
                case 12: {
                    const QString piece = pieces[pick(std::size(pieces))];
                    const QRect area = box->viewport()->rect();
                    dropAt(box, QPoint(pick(area.width()), pick(area.height())), piece);
                    done << "drop " + QString(piece).replace(u'\r', u'R').replace(u'\n', u'N');
                    break;
                }
                case 10:
                    QTest::keyClick(box, pick(2) == 0 ? Qt::Key_Home : Qt::Key_End,
                                    Qt::ControlModifier);
                    done << "Ctrl+Home/End";
                    break;
                default:
                    QTest::keyClick(box, Qt::Key_End);
                    done << "End";
                    break;
            }
            const QString kept = window->boxText(Source::Text);
            // Each step's entry in the log gets the kept text after it, so a failure shows how the
            // text changed step by step.
            done.back() += " [" + QString(kept).replace(u'\r', u'R').replace(u'\n', u'N') + "]";
            // The check runs after every step, so the failure names the first step that made the
            // kept text differ from the box.
            if (asShown(kept) != textBox()->toPlainText()) {
                FAIL() << "sequence " << sequence << " after " << done.join(", ").toStdString()
                       << ": kept "
                       << QString(kept).replace(u'\r', u'R').replace(u'\n', u'N').toStdString()
                       << ", shown " << textBox()->toPlainText().replace(u'\n', u'N').toStdString();
            }
        }
        // Presses Ctrl with the given key the given number of times.
        const auto press = [this](Qt::Key key, int times) {
            for (int i = 0; i < times; ++i) {
                QTest::keyClick(textBox(), key, Qt::ControlModifier);
            }
        };
        // The sequence may have ended with steps undone; pressing redo as many times as there were
        // steps gives the text to compare against.
        press(Qt::Key_Y, kSteps);
        const QString last = window->boxText(Source::Text);
        // Twice as many undos, then as many redos: the text after them must be exactly last again,
        // CRs and LFs included.
        press(Qt::Key_Z, 2 * kSteps);
        press(Qt::Key_Y, 2 * kSteps);
        if (window->boxText(Source::Text) != last) {
            FAIL() << "sequence " << sequence << " after " << done.join(", ").toStdString()
                   << ": undone and redone, the text is "
                   << window->boxText(Source::Text)
                          .replace(u'\r', u'R')
                          .replace(u'\n', u'N')
                          .toStdString();
        }
    }
}

}  // namespace
