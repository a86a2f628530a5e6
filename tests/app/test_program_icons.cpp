// The icon file Windows shows the program by (kavrelapp.exe's icon group, the MSI's and
// the Start menu's): every size Explorer and the taskbar ask for is there and readable.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QSet>

namespace {

TEST(ProgramIcon, HoldsEverySizeWindowsAsksFor) {
    QImageReader reader(QStringLiteral(KAVREL_ICON_FILE));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    QSet<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << "image " << i << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), image.height()) << "image " << i;
        sizes.insert(image.width());
    }
    // The small icons of lists and title bars, the taskbar's, Explorer's large icons.
    for (int size : {16, 24, 32, 48, 64, 256}) {
        EXPECT_TRUE(sizes.contains(size)) << size << " pixels";
    }
}

}  // namespace
