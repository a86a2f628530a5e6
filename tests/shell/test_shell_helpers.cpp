// The helpers every window shares: ShellOpen's show commands, the version text, icons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QUrl>
#include <vector>

#include "OpenRecorder.h"
#include "ProductInfo.h"
#include "ShellHelpers.h"

namespace {

using kavrel::test::OpenRecorder;

// OpenRecorder records each target and show command that ShellOpen hands on. Commands 0 to 6 pass
// unchanged and anything else, down to the ends of the 16-bit range, becomes 1.
TEST(ShellOpen, ShowCommandsOutsideZeroToSixBecomeOne) {
    OpenRecorder shell;
    struct Row {
        int given, passed;
    };
    for (const Row &row : {Row{0, 0}, Row{1, 1}, Row{3, 3}, Row{6, 6}, Row{7, 1}, Row{-1, 1},
                           Row{32767, 1}, Row{-32768, 1}}) {
        EXPECT_EQ(kavrel::ShellOpen("https://www.kavrel.example/", row.given), 42);
        ASSERT_FALSE(shell.opened.empty());
        EXPECT_EQ(shell.opened.back().second, row.passed) << row.given;
        EXPECT_EQ(shell.opened.back().first, "https://www.kavrel.example/");
    }
}

TEST(AppVersion, MajorMinorRevision) {
    EXPECT_EQ(kavrel::AppVersion(), "1.3.0");
}

// The host of each product page and the mail domain must end in the reserved .example suffix.
TEST(ProductInfo, AddressesUnderTheReservedExampleDomain) {
    for (const QString &page : {kavrel::product::productPage(), kavrel::product::website()}) {
        EXPECT_TRUE(QUrl(page).host().endsWith(QLatin1String(".example"))) << page.toStdString();
    }
    const QString mail = kavrel::product::supportMail();
    EXPECT_TRUE(mail.section(u'@', 1).endsWith(QLatin1String(".example"))) << mail.toStdString();
    EXPECT_EQ(kavrel::product::fileDescription(), "Kavrel for Windows");
    EXPECT_FALSE(kavrel::product::makerName().isEmpty());
}

// Without the flag only the dialog gets the icon. With it, the topmost owner and the application
// get it too.
TEST(SetIcon, ApplicationFlagReachesTheTopmostOwner) {
    QWidget owner;
    QDialog dialog(&owner);
    kavrel::SetIcon(&dialog, "AAA", false);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_TRUE(owner.windowIcon().availableSizes().isEmpty())
        << "without the flag the owner keeps its own (none)";

    kavrel::SetIcon(&dialog, "AAA", true);
    EXPECT_FALSE(owner.windowIcon().availableSizes().isEmpty());
    EXPECT_FALSE(QApplication::windowIcon().availableSizes().isEmpty());
    EXPECT_TRUE(dialog.windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST(SetIcon, EverySizeOfBothGroupsAndNothingForOtherNames) {
    QWidget window;
    kavrel::SetIcon(&window, "AAA", false);
    // "AAA" gives four sizes, "1" gives one 16 by 16 picture, and "2" gives a null icon.
    EXPECT_EQ(window.windowIcon().availableSizes(),
              (QList<QSize>{{24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    // An opaque centre pixel shows a real picture was loaded, not an empty pixmap of that size.
    EXPECT_EQ(window.windowIcon().pixmap(64).toImage().pixelColor(32, 32).alpha(), 255)
        << "the picture itself, not an empty one of its size";
    kavrel::SetIcon(&window, "1", false);
    EXPECT_EQ(window.windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});
    kavrel::SetIcon(&window, "2", false);
    EXPECT_TRUE(window.windowIcon().isNull());
}

// Reading the icons must not make Qt load its other image plugins (TIFF, WebP, ...) to
// ask them about a PNG: that was a good part of the time the main window took to appear.
TEST(SetIcon, LoadsNoImagePluginToReadItsPictures) {
    // The map file is opened and closed first only to learn whether it exists. It is opened again
    // after SetIcon, so its list includes whatever the icon reads loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "no list of this process's mapped files here";
    }
    maps.close();
    QWidget window;
    kavrel::SetIcon(&window, "AAA", true);
    kavrel::SetIcon(&window, "1", false);
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("/imageformats/")) << mapped.toStdString();
}

}  // namespace
