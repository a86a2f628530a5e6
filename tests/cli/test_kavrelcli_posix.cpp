// kavrelcli where only a POSIX system sets the scene: other tools on the same bytes,
// closed and full outputs, descriptors, raw byte names, pipelines and signals.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "KavrelcliRun.h"
#include "Reference.h"
#include "TempDir.h"

using kavrel::test::readAll;
using kavrel::test::TempDir;
using namespace kavrel::test::cli;

namespace {

// Runs a bash script; $1, $2... are args.
CliRun bash(const QString &script, const QStringList &args = {}) {
    return runProgram("bash", QStringList{"-c", script, "script"} + args);
}

// kavrelcli against other Base64 tools on the same random bytes.
class KavrelcliAgainstOtherTools : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        for (const char *tool : {"base64", "basenc", "python3"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
    }
};

// The interpreter itself rather than a wrapper script that starts it (pyenv's is slow).
QString python() {
    static const QString path = [] {
        const CliRun run = runProgram("python3", {"-c", "import sys; print(sys.executable)"});
        const QString found = QString::fromUtf8(run.out).trimmed();
        return run.status == 0 && !found.isEmpty() ? found : QString("python3");
    }();
    return path;
}

// What kavrelcli writes for a layout, made from what coreutils writes for it: coreutils
// ends the last line with LF even when it is short; so does kavrelcli with LF alone, but
// in its own CR LF layout it breaks only full lines.
QByteArray fromCoreutils(QByteArray text, qsizetype width, bool padding, bool crlf) {
    if (!padding) {
        text.replace("=", "");
    }
    if (crlf && width > 0 && text.endsWith('\n')) {
        text.chop(1);
        if (text.size() - (text.lastIndexOf('\n') + 1) == width) {
            text += '\n';
        }
    }
    if (crlf) {
        text.replace("\n", "\r\n");
    }
    return text;
}

constexpr const char *kPythonWrite =
    "import sys, base64; sys.stdout.buffer.write(base64.%1(sys.stdin.buffer.read()))";

TEST_P(KavrelcliAgainstOtherTools, EncodesAndDecodesAsTheyDo) {
    const int size = GetParam();
    const QByteArray bytes = kavrel::test::randomBytes(size, static_cast<std::uint32_t>(size) + 7);
    struct Encoding {
        QStringList ours;
        QString tool;
        QStringList theirs;
        qsizetype width;
        bool padding;
        bool crlf;
    };
    const Encoding encodings[] = {
        {{}, "base64", {"-w", "72"}, 72, true, true},
        {{"--lf"}, "base64", {"-w", "72"}, 72, true, false},
        {{"-w", "76", "--lf"}, "base64", {}, 76, true, false},
        {{"-w", "4", "--lf"}, "base64", {"-w", "4"}, 4, true, false},
        {{"-w", "5", "--lf"}, "base64", {"-w", "5"}, 5, true, false},
        {{"-w1", "--lf"}, "base64", {"-w", "1"}, 1, true, false},
        {{"--wrap=64"}, "base64", {"-w", "64"}, 64, true, true},
        {{"-w", "0"}, "base64", {"-w", "0"}, 0, true, false},
        {{"-w", "0", "--no-pad"}, "base64", {"-w", "0"}, 0, false, false},
        {{"--no-pad", "--lf"}, "base64", {"-w", "72"}, 72, false, false},
        {{"--url", "--lf"}, "basenc", {"--base64url", "-w", "72"}, 72, true, false},
        {{"--url"}, "basenc", {"--base64url", "-w", "72"}, 72, true, true},
        {{"--url", "-w", "0"}, "basenc", {"--base64url", "-w", "0"}, 0, true, false},
        {{"--url", "--no-pad", "-w", "76", "--lf"},
         "basenc",
         {"--base64url", "-w", "76"},
         76,
         false,
         false},
    };
    for (const Encoding &e : encodings) {
        const CliRun theirs = runProgram(e.tool, e.theirs, bytes);
        ASSERT_EQ(theirs.status, 0) << theirs.err.toStdString();
        const CliRun ours = kavrelcli(QStringList{"encode"} + e.ours, bytes);
        EXPECT_EQ(ours.status, 0) << ours.err.toStdString();
        EXPECT_EQ(ours.out, fromCoreutils(theirs.out, e.width, e.padding, e.crlf))
            << "encode " << e.ours.join(' ').toStdString() << " against " << e.tool.toStdString()
            << ' ' << e.theirs.join(' ').toStdString();
    }

    // Their text decodes to the bytes.
    struct Decoding {
        QString tool;
        QStringList theirs;
        QStringList ours;  // decode options
    };
    const Decoding decodings[] = {
        {"base64", {}, {}},
        {"base64", {"-w", "0"}, {}},
        {"base64", {"-w", "3"}, {}},
        {"basenc", {"--base64url"}, {"--url"}},
        {python(), {"-c", QString(kPythonWrite).arg("encodebytes")}, {}},
        {python(), {"-c", QString(kPythonWrite).arg("urlsafe_b64encode")}, {"--url"}},
    };
    for (const Decoding &d : decodings) {
        const CliRun theirs = runProgram(d.tool, d.theirs, bytes);
        ASSERT_EQ(theirs.status, 0) << theirs.err.toStdString();
        const CliRun ours = kavrelcli(QStringList{"decode"} + d.ours, theirs.out);
        EXPECT_EQ(ours.status, 0) << ours.err.toStdString();
        EXPECT_TRUE(ours.err.isEmpty()) << ours.err.toStdString();
        EXPECT_EQ(ours.out, bytes)
            << "decode " << d.ours.join(' ').toStdString() << " of " << d.tool.toStdString() << ' '
            << d.theirs.join(' ').toStdString();
    }
    // coreutils' own spellings give coreutils' bytes: the same arguments to both tools.
    const QByteArray theirText = runProgram("base64", {}, bytes).out;
    QByteArray garbled = theirText;
    for (qsizetype at = garbled.size(); at > 0; at -= 7) {
        garbled.insert(at, at % 2 == 0 ? "!" : "\x01*");
    }
    struct Same {
        QStringList args;
        QByteArray input;
    };
    const Same sames[] = {
        {{"-w0"}, bytes},           {{"--wrap=0"}, bytes},
        {{"-w", "0"}, bytes},       {{"-d"}, theirText},
        {{"--decode"}, theirText},  {{"-dw0"}, theirText},
        {{"-d", "-w0"}, theirText}, {{"-di"}, garbled},
        {{"-i", "-d"}, garbled},    {{"--decode", "--ignore-garbage"}, garbled},
    };
    for (const Same &same : sames) {
        const CliRun theirs = runProgram("base64", same.args, same.input);
        ASSERT_EQ(theirs.status, 0) << same.args.join(' ').toStdString();
        const CliRun ours = kavrelcli(same.args, same.input);
        EXPECT_EQ(ours.status, 0) << ours.err.toStdString();
        EXPECT_EQ(ours.out, theirs.out)
            << "kavrelcli and base64 " << same.args.join(' ').toStdString();
    }
    // Unpadded standard text, as Go's raw encodings and many web tools write it.
    const QByteArray raw =
        runProgram(python(),
                   {"-c",
                    "import sys, base64; "
                    "sys.stdout.buffer.write(base64.b64encode(sys.stdin.buffer.read())"
                    ".rstrip(b'='))"},
                   bytes)
            .out;
    const CliRun rawRun = kavrelcli({"-d", "--no-pad"}, raw);
    EXPECT_EQ(rawRun.status, 0) << rawRun.err.toStdString();
    EXPECT_EQ(rawRun.out, bytes);

    // Unpadded URL-safe text, as tokens carry it.
    const QByteArray unpadded =
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const CliRun ours = kavrelcli({"decode", "--url"}, unpadded);
    EXPECT_EQ(ours.status, 0) << ours.err.toStdString();
    EXPECT_EQ(ours.out, bytes);

    // Our text decodes to the bytes with their decoders.
    struct Undoing {
        QStringList ours;  // encode options
        QString tool;
        QStringList theirs;
    };
    const Undoing undoings[] = {
        {{"--lf"}, "base64", {"-d"}},
        {{"--url", "--lf", "-w", "10"}, "basenc", {"-d", "--base64url"}},
        {{}, python(), {"-c", QString(kPythonWrite).arg("b64decode")}},
    };
    for (const Undoing &u : undoings) {
        const CliRun text = kavrelcli(QStringList{"encode"} + u.ours, bytes);
        ASSERT_EQ(text.status, 0) << text.err.toStdString();
        const CliRun theirs = runProgram(u.tool, u.theirs, text.out);
        EXPECT_EQ(theirs.status, 0) << theirs.err.toStdString();
        EXPECT_EQ(theirs.out, bytes)
            << u.tool.toStdString() << " decoding encode " << u.ours.join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KavrelcliAgainstOtherTools,
                         ::testing::Values(0, 1, 2, 3, 53, 54, 55, 56, 57, 200, 10000));

// Help and version on a standard output that cannot take them fail and say why.
TEST(Kavrelcli, HelpAndVersionToAClosedStandardOutput) {
    for (const char *option : {"--help", "--version"}) {
        const CliRun run = bash("\"$1\" \"$2\" >&-", {KAVRELCLI_PATH, option});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err.toStdString(),
                  "kavrelcli: cannot write standard output: " + reason(EBADF) + "\n")
            << option;
    }
}

// A device of the same kind as /dev/full, made in the test's folder; empty, with why in
// skip, where this system does not let the test make or open one.
QString fullDevice(const TempDir &dir, std::string &skip) {
    if (::geteuid() != 0) {
        skip = "making a device takes root";
        return {};
    }
    const QString path = dir.path("full");
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        skip = "cannot make a device: " + reason(errno);
        return {};
    }
    const int fd = ::open(name.constData(), O_WRONLY);
    if (fd < 0) {
        skip = "cannot open a device in the temporary folder: " + reason(errno);
        return {};
    }
    ::close(fd);
    return path;
}

bool isCharacterDevice(const QString &path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

TEST(Kavrelcli, HelpAndVersionToAFullDevice) {
    TempDir dir;
    std::string skip;
    const QString full = fullDevice(dir, skip);
    if (full.isEmpty()) {
        GTEST_SKIP() << skip;
    }
    for (const char *option : {"--help", "--version"}) {
        QProcess process;
        process.setStandardOutputFile(full);
        process.start(KAVRELCLI_PATH, {option});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1) << option;
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "kavrelcli: cannot write standard output: " + reason(ENOSPC) + "\n")
            << option;
    }
    EXPECT_TRUE(isCharacterDevice(full));
}

// A conversion whose output cannot take the bytes fails with the reason, and a device
// named as the output stays the device.
TEST(Kavrelcli, ConversionToAFullOrClosedOutputFails) {
    TempDir dir;
    const QString in = dir.write("in", kavrel::test::randomBytes(100000, 5));
    CliRun run = bash("\"$1\" encode \"$2\" >&-", {KAVRELCLI_PATH, in});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: cannot write standard output: " + reason(EBADF) + "\n");
    std::string skip;
    const QString full = fullDevice(dir, skip);
    if (full.isEmpty()) {
        GTEST_SKIP() << skip;
    }
    run = bash("\"$1\" encode \"$2\" > \"$3\"", {KAVRELCLI_PATH, in, full});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: cannot write standard output: " + reason(ENOSPC) + "\n");
    for (const char *command : {"encode", "decode"}) {
        run = kavrelcli({command, "-", full}, "YWJj");
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_TRUE(run.err.startsWith("kavrelcli: cannot ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(full.toUtf8() + ": " + reason(ENOSPC).c_str() + "\n"))
            << run.err.toStdString();
        EXPECT_TRUE(isCharacterDevice(full)) << command;
    }
    EXPECT_EQ(dir.entries(), QStringList({"full", "in"}));
}

struct DescriptorRow {
    const char *name;
    const char *script;  // $1 kavrelcli, $2 the bytes, $3 their Base64, $4 the log, $5 a link
    bool decode;         // what lands in the log: the bytes, or else their Base64
    QByteArray before;
    QByteArray after;
};

void PrintTo(const DescriptorRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliDescriptorOutput : public ::testing::TestWithParam<DescriptorRow> {};

// An output naming one of the process's descriptors is written through it, in place: what
// the descriptor's file holds stays and the bytes land where the descriptor stands.
TEST_P(KavrelcliDescriptorOutput, WritesWhereTheDescriptorStands) {
    const DescriptorRow &row = GetParam();
    TempDir dir;
    const QByteArray bytes = kavrel::test::randomBytes(1000, 11);
    const QByteArray text = kavrel::test::referenceEncode(bytes);
    const QString in = dir.write("in", bytes);
    const QString b64 = dir.write("in.b64", text);
    const QString log = dir.write("log", "old\n");
    const QString link = dir.path("link");
    ASSERT_EQ(::symlink("/proc/self/fd/1", QFile::encodeName(link).constData()), 0);
    const CliRun run = bash(row.script, {KAVRELCLI_PATH, in, b64, log, link});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(readAll(log), row.before + (row.decode ? bytes : text) + row.after);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), "/proc/self/fd/1");
    EXPECT_EQ(dir.entries(), QStringList({"in", "in.b64", "link", "log"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliDescriptorOutput,
    ::testing::Values(
        DescriptorRow{
            "standard output appending",
            R"({ echo first; "$1" encode "$2" /proc/self/fd/1; echo; echo last; } >> "$4")", false,
            "old\nfirst\n", "\nlast\n"},
        DescriptorRow{
            "standard output after a line",
            R"({ echo first; "$1" encode "$2" /proc/self/fd/1; echo; echo last; } > "$4")", false,
            "first\n", "\nlast\n"},
        DescriptorRow{"a link to standard output",
                      R"({ echo first; "$1" encode "$2" "$5"; echo; echo last; } >> "$4")", false,
                      "old\nfirst\n", "\nlast\n"},
        DescriptorRow{
            "descriptor 7, decoding",
            R"({ echo first >&7; "$1" decode "$3" /proc/self/fd/7; echo last >&7; } 7>> "$4")",
            true, "old\nfirst\n", "last\n"},
        DescriptorRow{"a process substitution",
                      R"("$1" encode "$2" >(cat >> "$4"); status=$?; wait $!; exit $status)", false,
                      "old\n", ""},
        DescriptorRow{"a process substitution, decoding",
                      R"("$1" decode "$3" >(cat >> "$4"); status=$?; wait $!; exit $status)", true,
                      "old\n", ""}));

struct UnopenableRow {
    const char *name;
    const char *output;  // in the test's folder, made by the test
    int error;
};

void PrintTo(const UnopenableRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliUnopenableOutput : public ::testing::TestWithParam<UnopenableRow> {};

// An output that cannot be opened fails at once, before the input has ended.
TEST_P(KavrelcliUnopenableOutput, FailsBeforeReadingTheInput) {
    const UnopenableRow &row = GetParam();
    TempDir dir;
    dir.write("file", "");
    ASSERT_TRUE(QDir(dir.path("")).mkdir("folder"));
    dir.write("readonly", "old");
    ASSERT_TRUE(QFile::setPermissions(dir.path("readonly"), QFile::ReadOwner));
    const QString out = dir.path(row.output);
    for (const char *command : {"encode", "decode"}) {
        QProcess process;
        process.start(KAVRELCLI_PATH, {command, "-", out});
        ASSERT_TRUE(process.waitForStarted());
        // Text that never ends: the standard input stays open.
        process.write(repeated("QUJD", 1 << 16));
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << command << " still waits for its input";
            continue;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1) << command;
        EXPECT_EQ(
            process.readAllStandardError().toStdString(),
            "kavrelcli: cannot replace " + out.toStdString() + ": " + reason(row.error) + "\n")
            << command;
    }
    EXPECT_EQ(readAll(dir.path("readonly")), "old");
    EXPECT_EQ(dir.entries(), QStringList({"file", "folder", "readonly"}));
}

INSTANTIATE_TEST_SUITE_P(Table, KavrelcliUnopenableOutput,
                         ::testing::Values(UnopenableRow{"in a missing folder", "missing/out",
                                                         ENOENT},
                                           UnopenableRow{"under a file", "file/out", ENOTDIR},
                                           UnopenableRow{"a folder", "folder", EISDIR},
                                           UnopenableRow{"a read-only file", "readonly", EACCES}));

// The same with `yes` in a shell: the pipeline ends at once. A kavrelcli that waited for
// the end of its input would be killed by timeout after a few seconds, and yes with it.
TEST(Kavrelcli, EndlessPipeIntoAnUnopenableOutput) {
    TempDir dir;
    const auto started = std::chrono::steady_clock::now();
    const CliRun run = bash("yes | timeout -s KILL 5 \"$1\" encode - \"$2\"",
                            {KAVRELCLI_PATH, dir.path("missing/out")});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(run.status, 1) << "137: still reading its endless input when killed";
    EXPECT_EQ(run.err.toStdString(), "kavrelcli: cannot replace " +
                                         dir.path("missing/out").toStdString() + ": " +
                                         reason(ENOENT) + "\n");
    EXPECT_EQ(dir.entries(), QStringList());
}

// A FIFO without a writer as input waits for ever; an output that cannot be reached
// fails first, whatever the input.
TEST(Kavrelcli, AFifoWithoutWriterIntoAnUnreachableOutput) {
    TempDir dir;
    const QString fifo = dir.path("in.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const CliRun run = bash("timeout -s KILL 10 \"$1\" encode \"$2\" \"$3\"",
                            {KAVRELCLI_PATH, fifo, dir.path("missing/out")});
    EXPECT_EQ(run.status, 1) << "137: still waiting for a writer when killed";
    EXPECT_EQ(run.err.toStdString(), "kavrelcli: cannot replace " +
                                         dir.path("missing/out").toStdString() + ": " +
                                         reason(ENOENT) + "\n");
    EXPECT_EQ(dir.entries(), QStringList{"in.fifo"});
}

// Runs kavrelcli with arguments given as bytes, which QProcess cannot pass on.
CliRun kavrelcliBytes(const std::vector<std::string> &args) {
    int err[2];
    EXPECT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        std::vector<char *> argv{const_cast<char *>(KAVRELCLI_PATH)};
        for (const std::string &arg : args) {
            argv.push_back(const_cast<char *>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(KAVRELCLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    QByteArray message;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(err[0], buffer, sizeof buffer)) > 0) {
        message.append(buffer, got);
    }
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, message};
}

TEST(Kavrelcli, WritesTheFileNamedByTheBytesGiven) {
    TempDir dir;
    const QString in = dir.write("in", "abcdef");
    const std::string folder = QFile::encodeName(dir.path("")).toStdString();
    const std::string name = "out\xff.b64";  // not UTF-8
    const CliRun run = kavrelcliBytes({"encode", in.toStdString(), folder + "/" + name});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    std::vector<std::string> names;
    DIR *listing = ::opendir(folder.c_str());
    while (const dirent *entry = ::readdir(listing)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "out\xef\xbf\xbd.b64"), names.end());
    EXPECT_EQ(names.size(), 4u) << ". .. in and the output";
    // A name QTemporaryDir cannot remove.
    ::unlink((folder + "/" + name).c_str());
}

TEST(Kavrelcli, NamesInMessagesStayOnOneLine) {
    TempDir dir;
    const std::string folder = QFile::encodeName(dir.path("")).toStdString();
    struct Row {
        std::string name;
        const char *shown;
    };
    for (const Row &row : {Row{"two\nlines", "two\\x0Alines"}, Row{"tab\there", "tab\\x09here"},
                           Row{"byte\xff", "byte\\xFF"}, Row{"caf\xc3\xa9", "caf\xc3\xa9"},
                           Row{"back\\slash", "back\\\\slash"},
                           // C1 controls: the one-character CSI, and NEL, which breaks lines.
                           Row{"csi\xc2\x9b"
                               "31m",
                               "csi\\xC2\\x9B31m"},
                           Row{"nel\xc2\x85x", "nel\\xC2\\x85x"},
                           // Text turned around, and a line separator.
                           Row{"evil\xe2\x80\xaetxt.exe", "evil\\xE2\\x80\\xAEtxt.exe"},
                           Row{"iso\xe2\x81\xa6late", "iso\\xE2\\x81\\xA6late"},
                           Row{"line\xe2\x80\xa8sep", "line\\xE2\\x80\\xA8sep"}}) {
        const CliRun run = kavrelcliBytes({"encode", folder + "/" + row.name, folder + "/out"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(row.shown)) << run.err.toStdString();
    }
}

TEST(Kavrelcli, StandardStreamsRoundTripThroughAPipeline) {
    TempDir dir;
    // Three blocks and a bit: the streams carry state across every block boundary.
    const QByteArray bytes = kavrel::test::randomBytes((3 << 20) + 77, 21);
    const QString in = dir.write("in.bin", bytes);
    QProcess shell;
    shell.start("bash", {"-c",
                         "set -o pipefail; cat \"$1\" | \"$2\" encode - - | tee \"$3\" | "
                         "\"$2\" decode - - | cat > \"$4\"",
                         "pipeline", in, KAVRELCLI_PATH, dir.path("mid.b64"), dir.path("back")});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(readAll(dir.path("mid.b64")), kavrel::test::referenceEncode(bytes));
    EXPECT_EQ(readAll(dir.path("back")), bytes);
    // The same exit status as for files.
    shell.start("bash", {"-c", "printf Y | \"$1\" decode - -", "short", KAVRELCLI_PATH});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_TRUE(shell.readAllStandardError().startsWith(
        "kavrelcli: cannot decode standard input: 1 byte without line breaks"));
}

struct SignalRow {
    const char *name;
    int signal;
    bool named;         // forced onto the named temporary file
    bool deep = false;  // in a folder so deep that the temporary's path passes 4095 bytes
};

// A folder under `top` whose path is `length` bytes long, made one level at a time.
QString deepFolder(const QString &top, int length) {
    QString path = top;
    EXPECT_TRUE(QDir().mkdir(path));
    while (path.size() < length) {
        const int name = std::min(200, static_cast<int>(length - path.size() - 1));
        path += '/' + QString(std::max(name, 1), 'd');
        EXPECT_TRUE(QDir().mkdir(path)) << path.size();
    }
    return path;
}

void PrintTo(const SignalRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliInterrupted : public ::testing::TestWithParam<SignalRow> {};

// Stopped in the middle of a conversion, the tool leaves the old output and nothing else.
TEST_P(KavrelcliInterrupted, LeavesNothingBehind) {
    const SignalRow &row = GetParam();
    TempDir dir;
    const QString fifo = dir.path("in.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The output's path stays within 4095 bytes; its temporary's (29 bytes more) does not.
    const QString folder = row.deep ? deepFolder(dir.path("deep"), 4080) : dir.path("");
    const QString out = folder + "/out";
    {
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    QProcess cli;
    // A signal that dumps core must not leave a core file anywhere.
    cli.setChildProcessModifier([] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (row.named) {
        environment.insert("KAVREL_NAMED_TEMPORARY", "1");
    }
    cli.setProcessEnvironment(environment);
    cli.start(KAVRELCLI_PATH, {"encode", fifo, out});
    ASSERT_TRUE(cli.waitForStarted());
    // Two blocks in, and the pipe held open: the conversion waits mid-way.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string block(1 << 20, 'k');
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }
    // Its temporary file is open (named or not): the output is being written.
    const QString fds = QString("/proc/%1/fd").arg(cli.processId());
    bool writing = false;
    for (int wait = 0; wait < 500 && !writing; ++wait) {
        for (const QFileInfo &entry :
             QDir(fds).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = entry.symLinkTarget();
            writing = writing || (target.startsWith(dir.path("")) && !target.endsWith("in.fifo") &&
                                  !target.endsWith("/out"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(writing) << "the conversion never got to its output";
    ::kill(static_cast<pid_t>(cli.processId()), row.signal);
    ASSERT_TRUE(cli.waitForFinished(30000));
    ::close(fd);
    EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(readAll(out), "old content");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot),
              row.deep ? QStringList({"out"}) : QStringList({"in.fifo", "out"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliInterrupted,
    ::testing::Values(SignalRow{"SIGKILL", SIGKILL, false}, SignalRow{"SIGTERM", SIGTERM, false},
                      SignalRow{"SIGTERM, named temporary", SIGTERM, true},
                      SignalRow{"SIGINT, named temporary", SIGINT, true},
                      SignalRow{"SIGHUP, named temporary", SIGHUP, true},
                      SignalRow{"SIGQUIT, named temporary", SIGQUIT, true},
                      SignalRow{"SIGXFSZ, named temporary", SIGXFSZ, true},
                      SignalRow{"SIGPIPE, named temporary", SIGPIPE, true},
                      SignalRow{"SIGTERM, named temporary, deep folder", SIGTERM, true, true}));

}  // namespace
