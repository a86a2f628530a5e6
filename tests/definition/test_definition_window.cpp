// frmDEFINITION as a user meets it: the window as its table lays it out, the page read
// from the program's resources, the locked-down browser, the links and the ways out.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <utility>
#include <vector>

#include "AltF4Presses.h"
#include "OpenRecorder.h"
#include "PageLook.h"
#include "ProgramWindows.h"
#include "QStringPrinter.h"
#include "ShellHelpers.h"
#include "XPCmdButton.h"
#include "forms/Controls.h"
#include "frmDEFINITION.h"

using kavrel::test::OpenRecorder;

namespace {

// The addresses of the page's two links.
const QString kRfc1421 = QStringLiteral("https://www.rfc-editor.org/rfc/rfc1421.txt");
const QString kRfc2045 = QStringLiteral("https://www.rfc-editor.org/rfc/rfc2045.txt");

using Opened = std::vector<std::pair<QString, int>>;

// Returns an empty array when the file cannot be opened, which is why callers assert that it is
// not empty.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first link with this address, scrolled into view: a point inside it, in the
// coordinates of the browser's viewport.
QPoint linkPoint(QTextBrowser *web, const QString &href) {
    // Blocks and fragments are walked in document order, and the first matching fragment wins.
    for (QTextBlock block = web->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(web->document());
                // Two characters into the fragment puts the cursor inside the link text, clear of
                // its edges. This assumes the link text has more than two characters.
                cursor.setPosition(fragment.position() + 2);
                // Setting the cursor and calling ensureCursorVisible scrolls the viewport, so the
                // returned point is on screen.
                web->setTextCursor(cursor);
                web->ensureCursorVisible();
                return web->cursorRect(cursor).center();
            }
        }
    }
    // The failure is recorded, and the caller goes on with the point (0, 0).
    ADD_FAILURE() << "no link to " << href.toStdString();
    return {};
}

// The mouse moving over the widget, as the window system reports it.
void moveMouse(QWidget *widget, QPoint at) {
    // sendEvent delivers the move at once, so the hover colour can be read straight afterwards.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The format of the text's last character, where the page first shows that text.
QTextCharFormat formatOf(QTextBrowser *web, const char *text) {
    // find selects the first match, and the cursor's charFormat gives the format at its position.
    return web->document()->find(QString::fromLatin1(text)).charFormat();
}

class DefinitionWindow : public ::testing::Test {
protected:
    // The owner stands at a fixed place so the centring can be checked. SetUp waits until the
    // window is active, so that key and mouse events in the tests reach it.
    void SetUp() override {
        owner.setGeometry(200, 150, 521, 298);
        owner.show();
        window = std::make_unique<frmDEFINITION>(&owner);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QTextBrowser *web() const { return window->webDef(); }
    XPCmdButton *closeButton() const {
        // Finds the child control by its object name.
        return kavrel::forms::control<XPCmdButton>(window.get(), "cmdClose");
    }

    // The owner is declared before the window, so the window is destroyed first.
    QWidget owner;
    std::unique_ptr<frmDEFINITION> window;
};

TEST_F(DefinitionWindow, StandsAsItsTableSays) {
    EXPECT_EQ(window->windowTitle(), "Base64 Definition");
    // The window is 521 × 251 even though the owner is 298 pixels high.
    EXPECT_EQ(window->size(), QSize(521, 251));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->parentWidget(), &owner);
    // Outer rectangles, as the frames place them; a few pixels of frame either way.
    EXPECT_LE((window->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              4)
        << "centred on its owner";
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->font().family(), "Tahoma");
    // The picture from its top left corner (its last row and column repeat beyond it).
    const QImage picture =
        QImage(":/pictures/definition.jpg").convertToFormat(QImage::Format_RGB32);
    // The background is a texture brush. Only a block the size of the picture, from the texture's
    // top-left corner, is compared, since the texture can be larger.
    EXPECT_EQ(window->palette()
                  .brush(QPalette::Window)
                  .texture()
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32)
                  .copy(picture.rect()),
              picture);

    ASSERT_NE(web(), nullptr);
    // The browser sits inside the artwork, 6 pixels in from the top and left.
    EXPECT_EQ(web()->geometry(), QRect(6, 6, 508, 192));
    EXPECT_EQ(web()->frameShape(), QFrame::NoFrame) << "the artwork frames it";
    EXPECT_TRUE(web()->isVisible());
    XPCmdButton *close = closeButton();
    EXPECT_EQ(close->geometry(), QRect(441, 207, 70, 34));
    EXPECT_EQ(close->caption(), "Close");
    EXPECT_EQ(close->buttonType(), 7);
    EXPECT_EQ(close->colorScheme(), 2);
    EXPECT_EQ(close->backColor(), 0x0085CAFFu);
    EXPECT_EQ(close->foreColor(), 0x00424242u);
    EXPECT_TRUE(close->hover());
    EXPECT_TRUE(close->hoverFontBold());
    EXPECT_FALSE(close->hoverResize());
    EXPECT_FALSE(close->showFocusRect());
}

TEST_F(DefinitionWindow, ThePageHasAName) {
    // The accessible name of the browser widget, not the window title.
    QAccessibleInterface *page = QAccessible::queryAccessibleInterface(web());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(QAccessible::Name), "Base64 definition");
}

TEST_F(DefinitionWindow, ShowsThePageFromTheResources) {
    // The page is shown from the program's resources, as the qrc: scheme checked next confirms.
    EXPECT_EQ(web()->source(), QUrl(kavrel::definition::pageAddress()));
    EXPECT_EQ(kavrel::definition::pageAddress().left(5), "qrc:/");
    // One phrase of each statement, in the order the page gives them.
    const char *statements[] = {
        "Base64 is an encoding in wide use.",
        "so that the data can travel over protocols made for text such as SMTP (mail) and "
        "HTTP (web)",
        "Base64 is defined in RFC 1421 and in RFC 2045.",
        "MIME transfer encoding for e-mail",
        "Encoding is not encryption",
        "anyone who captures a message encoded in Base64 can read it",
        "converts binary data to ASCII text and back",
        "one of the transfer encodings of MIME",
        "four units of 6 bits, and writes each unit as one 7-bit ASCII character",
        "grow by about one third",
    };
    const QString text = web()->document()->toPlainText();
    // from only moves forward. Taking the max keeps a miss (-1), which fails the check above, from
    // restarting the search.
    qsizetype from = 0;
    for (const char *statement : statements) {
        const qsizetype at = text.indexOf(QString::fromLatin1(statement), from);
        EXPECT_GE(at, from) << statement;
        from = std::max(from, at);
    }
    // Ten statements, an empty line between each and the next.
    EXPECT_EQ(text.trimmed().count(QStringLiteral("\n\n")), 9);
}

TEST_F(DefinitionWindow, PageAndCompanionsAreTheResourcesByteForByte) {
    // KAVREL_PAGE_DIR and KAVREL_PAGE_PICTURE are paths fixed at build time to the files on disk.
    // Each file is compared byte for byte with its resource.
    const QString dir = QStringLiteral(KAVREL_PAGE_DIR);
    const QByteArray page = fileBytes(dir + "/INDEX.HTM");
    const QByteArray style = fileBytes(dir + "/STYLE.CSS");
    const QByteArray picture = fileBytes(QStringLiteral(KAVREL_PAGE_PICTURE));
    ASSERT_FALSE(page.isEmpty());
    ASSERT_FALSE(style.isEmpty());
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(fileBytes(":/definition/index.htm"), page);
    // The page's relative names, as the browser resolves them against its address.
    EXPECT_EQ(web()->loadResource(QTextDocument::StyleSheetResource, QUrl("style.css")), style);
    // loadResource resolves the page's relative names against its qrc: address.
    EXPECT_EQ(web()->loadResource(QTextDocument::ImageResource, QUrl("bg.jpg")), picture);
    EXPECT_EQ(QImage(":/definition/bg.jpg").size(), QSize(515, 192));
    // ASCII text declared as windows-1252.
    EXPECT_TRUE(page.contains("charset=windows-1252"));
    // char is signed here, so any byte of 0x80 or above is negative and fails, just like a tab or
    // other control byte.
    for (char c : page) {
        ASSERT_TRUE(c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7f)) << int(c);
    }
}

TEST_F(DefinitionWindow, StyleSheetGivesTheLookOfTextAndLinks) {
    // Both RFC links share one look: grey, not underlined, Tahoma at 8 points.
    for (auto [href, label] : {std::pair{kRfc1421, "RFC 1421"}, std::pair{kRfc2045, "RFC 2045"}}) {
        const QTextCharFormat link = formatOf(web(), label);
        EXPECT_EQ(link.anchorHref(), href);
        EXPECT_EQ(link.foreground().color(), QColor(0x91, 0x91, 0x91));
        EXPECT_FALSE(link.fontUnderline());
        // value(0) gives an empty string when no family is set, so a missing family fails the
        // check instead of crashing.
        EXPECT_EQ(link.fontFamilies().toStringList().value(0), "Tahoma");
        EXPECT_DOUBLE_EQ(link.fontPointSize(), 8.0);
    }
    const QTextCharFormat body = formatOf(web(), "wide use");
    EXPECT_EQ(body.foreground().color(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(body.fontPointSize(), 8.0);
}

TEST_F(DefinitionWindow, PictureIsDrawnOnceBehindTheTextAndScrollsWithIt) {
    const QImage picture(":/definition/bg.jpg");
    // grab renders the viewport as it is shown, picture and text together.
    QImage shown = web()->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixel(1, 1), picture.pixel(1, 1));
    EXPECT_EQ(shown.pixel(1, 150), picture.pixel(1, 150));
    // Below the picture the body's own colour, not a second copy of the picture.
    QScrollBar *bar = web()->verticalScrollBar();
    // The content must be taller than the picture's 192 rows for anything below the picture to
    // show.
    ASSERT_GT(bar->maximum() + web()->viewport()->height(), 200) << "the page is taller";
    // Scrolled to the end, the second-to-last row shows what lies below the picture.
    bar->setValue(bar->maximum());
    shown = web()->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(1, shown.height() - 2)), QColor(0xff, 0xcf, 0x91));
}

// The page's text, drawn alone at 100 % and at 150 %: none of its ink falls on the
// picture's "64" disc or on its dark band line, and its lines stand 13 px apart.
TEST_F(DefinitionWindow, TextKeepsOffTheDiscAndTheBandLine) {
    // The document alone is drawn on a transparent image covering its full height, so only the
    // text leaves alpha.
    QTextDocument *document = web()->document();
    const QSizeF size(web()->viewport()->width(), document->size().height());
    for (const qreal scale : {1.0, 1.5}) {
        QImage ink((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        // With this device pixel ratio, the painter works in logical pixels and the image holds
        // scale times as many device pixels.
        ink.setDevicePixelRatio(scale);
        ink.fill(Qt::transparent);
        {
            QPainter painter(&ink);
            document->drawContents(&painter);
        }
        for (const QRect &area :
             {kavrel::definition::discArea(), kavrel::definition::bandLineArea()}) {
            // The device pixels whose middles lie in the area.
            const auto first = [scale](int at) { return qCeil(at * scale - 0.5); };
            // The last device pixel is first(right + 1) - 1. For a right edge of 19, that is
            // ceil(29.5) - 1 = 29, whose middle 29.5 maps back to 19.67.
            const QRect device(QPoint(first(area.left()), first(area.top())),
                               QPoint(first(area.right() + 1) - 1, first(area.bottom() + 1) - 1));
            int inked = 0;
            // The loops stop at the image's edge if an area reaches past the text.
            for (int y = device.top(); y <= device.bottom() && y < ink.height(); ++y) {
                for (int x = device.left(); x <= device.right() && x < ink.width(); ++x) {
                    inked += qAlpha(ink.pixel(x, y)) > 0 ? 1 : 0;
                }
            }
            EXPECT_EQ(inked, 0) << "scale " << scale << ", area " << area.x() << "," << area.y();
        }
    }
    const QTextBlock block = document->begin();
    ASSERT_GE(block.layout()->lineCount(), 2);
    // The first block's first two lines must be exactly 13 logical pixels apart.
    EXPECT_EQ(block.layout()->lineAt(1).y() - block.layout()->lineAt(0).y(), 13.0);
}

TEST_F(DefinitionWindow, LinkUnderTheMouseTakesTheHoverColour) {
    const QPoint over = linkPoint(web(), kRfc2045);
    // Only the link under the pointer takes the hover colour, and the other link keeps grey.
    moveMouse(web()->viewport(), over);
    EXPECT_EQ(formatOf(web(), "RFC 2045").foreground().color(), QColor(0xff, 0xa1, 0x27));
    EXPECT_EQ(formatOf(web(), "RFC 1421").foreground().color(), QColor(0x91, 0x91, 0x91));
    // (2, 2) lies off both links, so the hover colour goes away.
    moveMouse(web()->viewport(), QPoint(2, 2));
    EXPECT_EQ(formatOf(web(), "RFC 2045").foreground().color(), QColor(0x91, 0x91, 0x91));
}

TEST_F(DefinitionWindow, RfcLinksOpenInTheDefaultBrowserAndThePageStays) {
    // The recorder notes what the program hands on for opening, in order.
    OpenRecorder recorder;
    for (const QString &href : {kRfc1421, kRfc2045}) {
        // The links are clicked in page order, each exactly once.
        QTest::mouseClick(web()->viewport(), Qt::LeftButton, {}, linkPoint(web(), href));
    }
    EXPECT_EQ(recorder.opened, (Opened{{kRfc1421, 1}, {kRfc2045, 1}}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(web()->source(), QUrl(kavrel::definition::pageAddress()));
    EXPECT_TRUE(web()->document()->toPlainText().contains("Base64 is an encoding in wide use."));
    // Following a link neither navigates the browser nor adds history.
    EXPECT_EQ(web()->backwardHistoryCount(), 0);
    EXPECT_FALSE(web()->textCursor().hasSelection()) << "no focus mark left on the link";
}

TEST_F(DefinitionWindow, ClickOnPlainTextOpensNothing) {
    OpenRecorder recorder;
    // A point on plain body text, away from any link.
    QTextCursor word = web()->document()->find("encoding in wide use");
    QTest::mouseClick(web()->viewport(), Qt::LeftButton, {}, web()->cursorRect(word).center());
    EXPECT_TRUE(recorder.opened.empty());
}

// The rows straddle a length boundary. Addresses of 12 characters open nothing, while those of 13
// and 14 do, and the RFC links open.
TEST_F(DefinitionWindow, LinkRuleDecidesWhatGoesToTheShell) {
    struct Row {
        const char *href;
        bool opens;
    };
    const Row rows[] = {
        {"about:blank", false},
        {"http:///", false},
        {"http://a.bc/", false},   // 12 characters
        {"http://ab.cd/", true},   // 13 characters
        {"mailto:a@b.c", false},   // 12 characters
        {"mailto:ab@c.de", true},  // 14 characters
        {"https://www.rfc-editor.org/rfc/rfc1421.txt", true},
        {"https://www.rfc-editor.org/rfc/rfc2045.txt", true},
    };
    // One paragraph per row, with the address as the link text. This replaces the resource page
    // for this test.
    QString html;
    for (const Row &row : rows) {
        html += QStringLiteral("<p><a href=\"%1\">link to %1</a></p>").arg(row.href);
    }
    web()->setHtml(html);
    for (const Row &row : rows) {
        EXPECT_EQ(kavrel::definition::opensInShell(row.href), row.opens) << row.href;
        // A fresh recorder for each row, so each expectation sees only that row's click.
        OpenRecorder recorder;
        QTest::mouseClick(web()->viewport(), Qt::LeftButton, {}, linkPoint(web(), row.href));
        const Opened expected = row.opens ? Opened{{row.href, 1}} : Opened{};
        EXPECT_EQ(recorder.opened, expected) << row.href;
    }
    // An empty address never opens.
    EXPECT_FALSE(kavrel::definition::opensInShell(""));
}

TEST_F(DefinitionWindow, RightClickShowsNoMenu) {
    EXPECT_EQ(web()->contextMenuPolicy(), Qt::NoContextMenu);
    bool menuShown = false;
    // Closes whatever popup is up and notes that one appeared.
    const auto closeMenu = [&menuShown] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    };
    for (const QPoint &at : {QPoint(30, 20), linkPoint(web(), kRfc1421)}) {
        // A menu would block in its own loop, or open from the event loop afterwards: the
        // timer comes in the first case, the second look after anything the event queued.
        bool looked = false;
        // This first timer runs inside a menu's own event loop if the event below started one.
        QTimer::singleShot(0, closeMenu);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, web()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(web()->viewport(), &event);
        QTimer::singleShot(0, [&] {
            closeMenu();
            looked = true;
        });
        // qWaitFor keeps the event loop running for up to 5 seconds until the second timer has
        // run.
        ASSERT_TRUE(QTest::qWaitFor([&looked] { return looked; }, 5000)) << "the timer never came";
    }
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // No QMenu object was ever created under the window.
    EXPECT_TRUE(window->findChildren<QMenu *>().isEmpty());
}

TEST_F(DefinitionWindow, KeepsNoHistory) {
    EXPECT_EQ(web()->backwardHistoryCount(), 0);
    EXPECT_EQ(web()->forwardHistoryCount(), 0);
    EXPECT_FALSE(web()->openLinks());
    EXPECT_FALSE(web()->openExternalLinks());
    // Even a navigation the program did not ask for leaves no way back.
    web()->setSource(QUrl(kavrel::definition::pageAddress() + "#end"));
    EXPECT_EQ(web()->backwardHistoryCount(), 0);
    EXPECT_FALSE(web()->isBackwardAvailable());
}

TEST_F(DefinitionWindow, AltF4IsSwallowedButNotWithShiftOrCtrl) {
    web()->setFocus();
    // altF4PressesReaching sends the Alt+F4 variants to the widget and lists those that reach it.
    // Plain Alt+F4 is not among them.
    EXPECT_EQ(kavrel::test::altF4PressesReaching(web()),
              (QStringList{"Alt+Shift+F4", "Ctrl+Alt+F4"}));
}

TEST_F(DefinitionWindow, EscapeClosesWhenTheBrowserHasTheFocus) {
    web()->setFocus();
    // Escape in the browser closes the whole window.
    QTest::keyClick(web(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DefinitionWindow, EscapeClosesWhenTheButtonHasTheFocus) {
    closeButton()->setFocus();
    QTest::keyClick(closeButton(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DefinitionWindow, CloseButtonCloses) {
    // (20, 10) lies inside the 70 × 34 button.
    QTest::mouseClick(closeButton(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DefinitionWindow, MainWindowUnloadClosesIt) {
    // unloadProgramWindows closes this window along with the rest of the program's windows.
    kavrel::unloadProgramWindows();
    EXPECT_FALSE(window->isVisible());
}

TEST(DefinitionWindowOpening, EachOpeningBuildsAFreshWindowShowingThePage) {
    QWidget owner;
    owner.setGeometry(200, 150, 521, 298);
    owner.show();
    // Held as guarded pointers: a new document may well reuse a freed one's address.
    std::vector<QPointer<QTextDocument>> documents;
    for (int opening = 0; opening < 2; ++opening) {
        // The dialog lives on the stack and is destroyed at the end of each pass.
        frmDEFINITION dlg(&owner);
        // Answered as a user would, once the modal window is up.
        QTimer::singleShot(0, [&] {
            auto *shown = qobject_cast<frmDEFINITION *>(QApplication::activeModalWidget());
            // A failed ASSERT here returns only from the lambda, not from the test.
            ASSERT_EQ(shown, &dlg);
            documents.push_back(shown->webDef()->document());
            EXPECT_TRUE(shown->webDef()->document()->toPlainText().contains(
                "Base64 is an encoding in wide use."));
            QTest::mouseClick(kavrel::forms::control<XPCmdButton>(shown, "cmdClose"),
                              Qt::LeftButton, {}, QPoint(20, 10));
        });
        // exec returns Rejected once the Close button has closed the window.
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    }
    ASSERT_EQ(documents.size(), 2u);
    // Both guarded pointers are null. Each document went away with its own window, so the second
    // opening built a new one.
    EXPECT_TRUE(documents[0].isNull() && documents[1].isNull())
        << "each opening's page went with its window, so each opening built its own";
}

}  // namespace
