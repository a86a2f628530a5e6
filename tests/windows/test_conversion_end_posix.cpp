// A FIFO nobody writes to, chosen as the File source: the conversion waits for a writer,
// and Close ends that wait. No thread of the window's outlives it, however often it is
// tried again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include "ConversionWindowTest.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "WindowDriver.h"
#include "frmENCODE.h"

using kavrel::test::click;

namespace {

// The Encode window with its output named without the Save dialog, whose own threads
// would blur the count.
class NamedEncode : public frmENCODE {
public:
    using frmENCODE::frmENCODE;
    QString outputPath;

protected:
    QString chooseOutput(const QString &) override { return outputPath; }
};

class EncodeFifo : public kavrel::test::ConversionWindowTest<NamedEncode> {
protected:
    EncodeFifo() : ConversionWindowTest("optEncode", "txtEnc") {}

    kavrel::test::TempDir dir;
};

QSet<QString> threads() {
    const QStringList ids =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

TEST_F(EncodeFifo, CloseEndsTheWaitForAWriter) {
    const QString fifo = dir.path(QStringLiteral("input.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt > 0) {
            window = std::make_unique<NamedEncode>(&owner);
            ASSERT_TRUE(kavrel::test::showActive(window.get()));
        }
        window->outputPath = dir.path(QStringLiteral("out.b64"));
        fileBox()->setText(fifo);
        click(option(0));
        const QSet<QString> before = threads();
        click(button("cmdEncode"));
        QSet<QString> added;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                added = threads() - before;
                return !added.isEmpty();
            },
            5000))
            << "no conversion started; status: " << status().toStdString();
        EXPECT_TRUE(status().startsWith("FILE Encoding... ")) << status().toStdString();
        click(button("cmdClose"));
        ASSERT_FALSE(window->isVisible());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (const QString &id : added) {
                    if (QFile::exists(QStringLiteral("/proc/self/task/") + id)) {
                        return false;
                    }
                }
                return true;
            },
            10000))
            << "the conversion's thread still waits for a writer after Close";
        EXPECT_EQ(dir.entries(), QStringList{"input.fifo"}) << "nothing was written";
    }
}

}  // namespace
