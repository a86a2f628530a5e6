// However kavrelapp ends on a real desktop (Exit, the close box, Escape, the session's
// SIGTERM or SIGHUP), it leaves nothing behind: not the folder its file dialogs' history
// went to, not the temporary file of a conversion it was in the middle of.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <csignal>
#include <cstdio>
#include <functional>

#include "DesktopSession.h"

using namespace kavrel::desktop;

namespace {

DesktopSession *session = nullptr;

// Middles of controls in their windows' own areas, from the definition tables (twips / 15).
constexpr QPoint kMainEncode{222, 144};
constexpr QPoint kMainExit{420, 228};
constexpr QPoint kBrowse{474, 26};
constexpr QPoint kConvert{110, 224};
constexpr QPoint kClose{474, 224};

const QString kMain = QStringLiteral("Kavrel");
const QString kEncode = QStringLiteral("Encode (Normal to Base64)");
const QString kOpenDialog = QStringLiteral("Select File to Encode...");
const QString kSaveDialog = QStringLiteral("Save Encoded File As...");

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// The program with a temporary folder of the test's own, so that what it leaves there
// is seen.
QProcessEnvironment withTemporaryFolder(const QTemporaryDir &tmp) {
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TMPDIR"), tmp.path());
    return extra;
}

class Ending : public ::testing::Test {
protected:
    Window startMain(App &app) {
        std::optional<Window> main = waitForWindow(kMain);
        if (!main) {
            ADD_FAILURE() << "the main window never appeared; kavrelapp said: "
                          << app.process().readAllStandardError().toStdString();
            return {};
        }
        return *main;
    }
    Window open(const Window &from, QPoint button, const QString &title) {
        click(from, button);
        std::optional<Window> window = waitForWindow(title);
        if (!window) {
            ADD_FAILURE() << title.toStdString() << " never appeared";
            return {};
        }
        return *window;
    }
    // Types a full name into a file dialog's name box and accepts it.
    void answer(const Window &dialog, const QString &path, const QString &title) {
        keys(dialog, {QStringLiteral("ctrl+a")});
        tool(QStringLiteral("xdotool"),
             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), path});
        keys(dialog, {QStringLiteral("Return")});
        EXPECT_TRUE(waitUntilGone(title)) << title.toStdString() << " stayed open";
    }
};

void signal(App &app, int number) {
    ::kill(static_cast<pid_t>(app.process().processId()), number);
}

struct EndRow {
    const char *name;
    bool useDialog;  // a file dialog used first: Qt then writes its history in the folder
    std::function<void(App &, const Window &)> end;
};

TEST_F(Ending, EveryEndRemovesTheSettingsFolder) {
    const EndRow rows[] = {
        {"Exit", false, [](App &, const Window &main) { click(main, kMainExit); }},
        {"Exit after a file dialog", true,
         [](App &, const Window &main) { click(main, kMainExit); }},
        {"close box", false, [](App &, const Window &main) { clickCloseBox(main); }},
        {"Escape", false,
         [](App &, const Window &main) { keys(main, {QStringLiteral("Escape")}); }},
        {"SIGTERM", false, [](App &app, const Window &) { signal(app, SIGTERM); }},
        {"SIGHUP after a file dialog", true, [](App &app, const Window &) { signal(app, SIGHUP); }},
    };
    for (const EndRow &row : rows) {
        SCOPED_TRACE(row.name);
        const QTemporaryDir tmp;
        App app(session->display(), {}, withTemporaryFolder(tmp));
        const Window main = startMain(app);
        ASSERT_FALSE(main.id.isEmpty());
        // The folder is there while the program runs: the test looks at the right place.
        ASSERT_EQ(entries(tmp.path()).filter(QStringLiteral("kavrelapp-")).size(), 1)
            << entries(tmp.path()).join(u' ').toStdString();
        if (row.useDialog) {
            const Window encode = open(main, kMainEncode, kEncode);
            ASSERT_FALSE(encode.id.isEmpty());
            const Window dialog = open(encode, kBrowse, kOpenDialog);
            ASSERT_FALSE(dialog.id.isEmpty());
            keys(dialog, {QStringLiteral("Escape")});
            ASSERT_TRUE(waitUntilGone(kOpenDialog));
            click(encode, kClose);
            ASSERT_TRUE(waitUntilGone(kEncode));
        }
        row.end(app, main);
        EXPECT_EQ(app.waitForEnd(), 0);
        EXPECT_EQ(entries(tmp.path()).join(u' ').toStdString(), "");
        ASSERT_TRUE(waitUntilGone(kMain));
    }
}

// Logging out while a file converts: the named temporary file (what a file system without
// unnamed ones gets) goes with the program, and no output appears.
TEST_F(Ending, TheSessionsEndDuringAConversionLeavesNoTemporaryFile) {
    const QTemporaryDir work;
    const QString fifo = work.filePath(QStringLiteral("input.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QTemporaryDir tmp;
    QProcessEnvironment extra = withTemporaryFolder(tmp);
    extra.insert(QStringLiteral("KAVREL_NAMED_TEMPORARY"), QStringLiteral("1"));
    App app(session->display(), {}, extra);
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const Window encode = open(main, kMainEncode, kEncode);
    ASSERT_FALSE(encode.id.isEmpty());
    const Window browse = open(encode, kBrowse, kOpenDialog);
    ASSERT_FALSE(browse.id.isEmpty());
    answer(browse, fifo, kOpenDialog);
    const Window save = open(encode, kConvert, kSaveDialog);
    ASSERT_FALSE(save.id.isEmpty());
    answer(save, work.filePath(QStringLiteral("out.b64")), kSaveDialog);

    // Fed without ever ending, until the temporary file is there.
    int writer = -1;
    QElapsedTimer clock;
    clock.start();
    std::array<char, 65536> block{};
    block.fill('x');
    const auto temporaries = [&work] {
        return entries(work.path()).filter(QStringLiteral(".kavrel-"));
    };
    while (temporaries().isEmpty() && clock.elapsed() < 20000) {
        if (writer < 0) {
            writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        }
        if (writer >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(writer, block.data(), block.size());
        }
        QThread::msleep(20);
    }
    ASSERT_EQ(temporaries().size(), 1) << entries(work.path()).join(u' ').toStdString();
    signal(app, SIGTERM);
    EXPECT_EQ(app.waitForEnd(), 0);
    if (writer >= 0) {
        ::close(writer);
    }
    EXPECT_EQ(entries(work.path()).join(u' ').toStdString(), "input.fifo");
    EXPECT_EQ(entries(tmp.path()).join(u' ').toStdString(), "");
}

}  // namespace

int main(int argc, char **argv) {
    DesktopSession desktop;
    QString why;
    if (!desktop.start(why)) {
        std::fprintf(stderr, "no desktop to test in: %s\n", qPrintable(why));
        return 1;
    }
    session = &desktop;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
