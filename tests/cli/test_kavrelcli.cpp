// kavrelcli as a script uses it: exit status, messages and the files it writes.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "Reference.h"
#include "TempDir.h"

using kavrel::test::readAll;
using kavrel::test::TempDir;

namespace {

struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

CliRun kavrelcli(const QStringList &args) {
    QProcess process;
    process.start(KAVRELCLI_PATH, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(Kavrelcli, EncodesAndDecodesFiles) {
    TempDir dir;
    const QByteArray bytes = kavrel::test::randomBytes(100000, 3);
    const QString in = dir.write("in.bin", bytes);
    CliRun run = kavrelcli({"encode", in, dir.path("in.b64")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(readAll(dir.path("in.b64")), kavrel::test::referenceEncode(bytes));
    run = kavrelcli({"decode", dir.path("in.b64"), dir.path("back.bin")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readAll(dir.path("back.bin")), bytes);
}

struct FailRow {
    const char *name;
    const char *command;
    QByteArray input;  // empty: no input file at all
    const char *message;
};

void PrintTo(const FailRow &r, std::ostream *os) {
    *os << r.name;
}

class KavrelcliFailure : public ::testing::TestWithParam<FailRow> {};

TEST_P(KavrelcliFailure, ExitsWithOneAndNamesWhatFailed) {
    const FailRow &row = GetParam();
    TempDir dir;
    const QString in = row.input.isNull() ? dir.path("missing") : dir.write("in", row.input);
    const QString out =
        row.command == QByteArray("readonly") ? dir.write("out", "old") : dir.path("out");
    if (row.command == QByteArray("readonly")) {
        ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner));
    }
    const QString command = row.command == QByteArray("readonly") ? "encode" : row.command;
    const CliRun run = kavrelcli({command, in, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("kavrelcli: " + QByteArray(row.message)))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << "one line";
    if (row.command == QByteArray("readonly")) {
        EXPECT_EQ(readAll(out), "old");
    } else {
        EXPECT_FALSE(QFile::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliFailure,
    ::testing::Values(FailRow{"missing input", "encode", QByteArray(), "cannot read"},
                      FailRow{"empty input", "encode", QByteArray(""), "input too short"},
                      FailRow{"one byte", "decode", QByteArray("Y"), "input too short"},
                      FailRow{"not Base64", "decode", QByteArray("YWJj "), "not decodable"},
                      FailRow{"one decoded byte", "decode", QByteArray("QQ=="), "not decodable"},
                      FailRow{"read-only output", "readonly", QByteArray("abcd"),
                              "cannot replace"}));

TEST(Kavrelcli, HelpVersionAndBadArguments) {
    CliRun run = kavrelcli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kavrelcli 1.3.0\n");
    run = kavrelcli({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("kavrelcli encode IN OUT"));
    for (const QStringList &bad :
         {QStringList{}, QStringList{"encode", "a"}, QStringList{"squash", "a", "b"},
          QStringList{"encode", "a", "b", "c"}}) {
        run = kavrelcli(bad);
        EXPECT_EQ(run.status, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("Usage: kavrelcli")) << bad.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
