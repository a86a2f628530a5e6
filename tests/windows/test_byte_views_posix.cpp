// The result viewer's Save bytes where only a POSIX system sets the scene: a name it
// cannot replace (root's case: a link planted in a sticky folder) and a pipe nobody reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTest>

#include "ByteViewsTest.h"
#include "ModalAnswer.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "ThreadWaits.h"
#include "XPCmdButton.h"

using kavrel::test::ByteViews;
using kavrel::test::click;
using kavrel::test::picture;
using kavrel::test::ThreadState;

namespace {

// A name that cannot be replaced stays as it was, and the line gives the system's reason:
// a file in a read-only folder, or, for root, whom no folder stops, a link planted by
// another user in a sticky folder anybody may write to.
TEST_F(ByteViews, SaveBytesLeavesANameItCannotReplace) {
    kavrel::test::TempDir dir;
    view(picture("PNG"));
    const QString old = dir.write("old.bin", "old");
    QString name;
    if (::geteuid() == 0) {
        QDir().mkpath(dir.path("shared"));
        ::chmod(QFile::encodeName(dir.path("shared")).constData(), 01777);
        name = dir.path("shared/link.bin");
        ASSERT_TRUE(QFile::link(old, name));
        ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    } else {
        QDir().mkpath(dir.path("locked"));
        name = dir.path("locked/link.bin");
        QFile::copy(old, name);
        QFile::setPermissions(dir.path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    kavrel::test::chooseReplacing(name);
    click(control<XPCmdButton>("cmdSaveBytes"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !info().startsWith("Saving..."); }, 10000))
        << "still saving: \"" << info().toStdString() << '"';
    EXPECT_TRUE(info().startsWith("Cannot replace link.bin: ")) << info().toStdString();
    EXPECT_EQ(kavrel::test::readAll(old), "old");
    QFile::setPermissions(dir.path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Saving onto a pipe nobody reads waits in the system: the window stays free, Cancel (the
// button meanwhile) and closing the viewer end the wait at once, and nothing is written
// afterwards when a reader comes.
TEST_F(ByteViews, SaveBytesOntoAPipeWithoutReaderCanBeCancelledAndClosed) {
    kavrel::test::TempDir dir;
    for (const bool closeIt : {false, true}) {
        const QString fifo = dir.path(closeIt ? "closed.fifo" : "cancelled.fifo");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        view(QByteArray(3 * 1024 * 1024, 'x'));
        kavrel::test::chooseReplacing(fifo);
        XPCmdButton *save = control<XPCmdButton>("cmdSaveBytes");
        const QList<ThreadState> before = kavrel::test::threadStates();
        click(save);
        EXPECT_EQ(save->caption(), "&Cancel");
        EXPECT_TRUE(info().startsWith("Saving..."));
        // The save's own thread, waiting in the system for a reader.
        qint64 saver = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const ThreadState &thread : kavrel::test::unnamedThreadsSince(before)) {
                    if (kavrel::test::waitsOnAPipe(thread.wait)) {
                        saver = thread.id;
                    }
                }
                return saver != 0;
            },
            10000))
            << "new threads: " << kavrel::test::describe(kavrel::test::unnamedThreadsSince(before));
        if (closeIt) {
            click(control<XPCmdButton>("cmdClose"));
            EXPECT_FALSE(viewer->isVisible());
        } else {
            click(save);
            EXPECT_EQ(save->caption(), "&Save bytes...");
            EXPECT_EQ(info(), "Not saved: cancelled.fifo");
        }
        // A reader comes after the stop. Once the save's thread has ended, nothing can
        // write any more: the reader meets the end, with nothing in it.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const bool ended =
            QTest::qWaitFor([saver] { return kavrel::test::threadEnded(saver); }, 10000);
        char byte = 0;
        EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing written after the stop, no writer left";
        ::close(reader);
        ASSERT_TRUE(ended) << "the save's thread goes on: "
                           << kavrel::test::describe(kavrel::test::unnamedThreadsSince(before));
    }
}

}  // namespace
