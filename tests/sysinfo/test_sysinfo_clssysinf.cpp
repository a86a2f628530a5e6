// clsSYSINF: the QString fields, window events during the gathering, and this machine.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <memory>

#include "FakeSysInfoSource.h"
#include "clsSYSINF.h"

namespace {

using kavrel::sysinfo::kOsQuery;
using kavrel::sysinfo::kProcessorQuery;
using kavrel::sysinfo::test::answerAll;
using kavrel::sysinfo::test::FakeSysInfoSource;

// Holds the type the test process itself implies: a 64-bit process can only run on a 64-bit
// system, while a 32-bit one may run on either, so the empty string turns the exact check off.
const QString kThisMachineType = sizeof(void *) == 8 ? QStringLiteral("64-bit") : QString();

TEST(clsSYSINF, FieldsStartEmptyAndGatherFillsThem) {
    auto source = std::make_unique<FakeSysInfoSource>();
    // The caption has spaces at both ends and non-ASCII UTF-8 bytes, so the expected name checks
    // both the trimming and that the text reaches the QString as UTF-8.
    answerAll(*source,
              " Windows 10 \xc3\x89"
              "ducation ",
              "Service Pack 1", "Acme(R) Fast(TM) X1 CPU @ 2.00GHz", "3670016",
              "Acme(R) Graphics(TM) 500");
    // No query runs at construction; every field stays empty until GatherSysInfo is called.
    clsSYSINF info(std::move(source));
    for (const QString *field : {&info.cOsName, &info.cOsSpName, &info.cOsType, &info.cOsCpu,
                                 &info.cOsGpu, &info.cOsMem}) {
        EXPECT_TRUE(field->isEmpty());
    }
    info.GatherSysInfo();
    EXPECT_EQ(info.cOsName, QString::fromUtf8("Windows 10 \xc3\x89"
                                              "ducation"));
    EXPECT_EQ(info.cOsSpName, QStringLiteral("SP1"));
    EXPECT_TRUE(info.cOsType == QStringLiteral("64-bit") ||
                info.cOsType == QStringLiteral("32-bit"));
    if (!kThisMachineType.isEmpty()) {
        EXPECT_EQ(info.cOsType, kThisMachineType);
    }
    // The processor rules drop the (R) and (TM) marks and the "CPU @" words, while the graphics
    // name only loses its (R).
    EXPECT_EQ(info.cOsCpu, QStringLiteral("Acme Fast X1 2.00GHz"));
    EXPECT_EQ(info.cOsGpu, QStringLiteral("Acme Graphics(TM) 500"));
    // 3670016 bytes is exactly 3.5 MiB; the memory rule rounds the half to the even neighbour,
    // which gives 4.
    EXPECT_EQ(info.cOsMem, QStringLiteral("4"));
}

TEST(clsSYSINF, AnotherCallKeepsWhatItsFailedQueriesDoNotAnswer) {
    auto owned = std::make_unique<FakeSysInfoSource>();
    // The reference stays valid after the move into clsSYSINF, because moving the unique_ptr
    // passes ownership without moving the object, so the test can change the answers between
    // calls.
    FakeSysInfoSource &source = *owned;
    answerAll(source, "Acme OS", "", "Acme X1", "1048576", "Acme Graphics");
    clsSYSINF info(std::move(owned));
    info.GatherSysInfo();

    // With no answer the processor query fails, so cOsCpu must keep "Acme X1" from the first call
    // while the caption is replaced.
    source.answers.erase(std::string(kProcessorQuery));
    source.answers[std::string(kOsQuery)] = {{{"Caption", "Acme OS 2"}}};
    info.GatherSysInfo();
    EXPECT_EQ(info.cOsName, QStringLiteral("Acme OS 2"));
    EXPECT_EQ(info.cOsCpu, QStringLiteral("Acme X1"));
    EXPECT_EQ(info.cOsGpu, QStringLiteral("Acme Graphics"));
    EXPECT_EQ(info.cOsMem, QStringLiteral("1"));

    // A refused connection runs no query at all, so each field keeps the value from the second
    // call.
    source.connectResult = false;
    info.GatherSysInfo();
    EXPECT_EQ(info.cOsName, QStringLiteral("Acme OS 2"));
    EXPECT_EQ(info.cOsMem, QStringLiteral("1"));
}

TEST(clsSYSINF, PostedEventsRunAfterTheFirstItem) {
    int argc = 1;
    char name[] = "test_sysinfo_clssysinf";
    char *argv[] = {name, nullptr};
    // A QCoreApplication must exist for the queued call to be posted and for the event processing
    // during the gathering to deliver it.
    QCoreApplication app(argc, argv);

    auto owned = std::make_unique<FakeSysInfoSource>();
    FakeSysInfoSource &source = *owned;
    answerAll(source, "Acme OS", "", "Acme X1", "1048576", "Acme Graphics");
    clsSYSINF info(std::move(owned));

    // A queued call, as a click waiting in the queue would be, notes how far the queries got.
    std::size_t queriesBeforeEvent = 0;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&] { queriesBeforeEvent = source.log.size(); }, Qt::QueuedConnection);
    info.GatherSysInfo();
    // "connect" and the operating system query, then its one item, then the events.
    EXPECT_EQ(queriesBeforeEvent, 2U);
}

TEST(clsSYSINF, DescribesThisMachine) {
    // The default constructor uses the real source of the platform the test runs on, so only the
    // shape of each value is checked.
    clsSYSINF info;
    info.GatherSysInfo();
    qInfo("cOsName [%s] cOsSpName [%s] cOsType [%s] cOsCpu [%s] cOsGpu [%s] cOsMem [%s]",
          qUtf8Printable(info.cOsName), qUtf8Printable(info.cOsSpName),
          qUtf8Printable(info.cOsType), qUtf8Printable(info.cOsCpu), qUtf8Printable(info.cOsGpu),
          qUtf8Printable(info.cOsMem));
    EXPECT_FALSE(info.cOsName.isEmpty());
    // Some processors (many ARM ones) have no model name in /proc/cpuinfo.
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    // Where /proc/cpuinfo cannot be opened, as on systems other than Linux, the processor check is
    // skipped.
    if (cpuinfo.open(QIODevice::ReadOnly) && cpuinfo.readAll().contains("model name")) {
        EXPECT_FALSE(info.cOsCpu.isEmpty());
    }
    // cOsMem must be a whole number of MiB above zero, with no leading zero.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(info.cOsMem).hasMatch())
        << info.cOsMem.toStdString();
    if (!kThisMachineType.isEmpty()) {
        EXPECT_EQ(info.cOsType, kThisMachineType);
    }
}

}  // namespace
