// gatherSysInfo against a canned source: which item counts, what a missing value or a
// failed step leaves, and where pending events run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeSysInfoSource.h"
#include "SysInfoGatherer.h"

namespace {

using kavrel::sysinfo::gatherSysInfo;
using kavrel::sysinfo::kMemoryQuery;
using kavrel::sysinfo::kOsQuery;
using kavrel::sysinfo::kProcessorQuery;
using kavrel::sysinfo::kVideoQuery;
using kavrel::sysinfo::QueryRows;
using kavrel::sysinfo::SysInfoFields;
using kavrel::sysinfo::test::answerAll;
using kavrel::sysinfo::test::FakeSysInfoSource;

// Compares field by field, so that a failure names the one field that differs.
void expectFields(const SysInfoFields &fields, const SysInfoFields &expected) {
    EXPECT_EQ(fields.osName, expected.osName);
    EXPECT_EQ(fields.osSpName, expected.osSpName);
    EXPECT_EQ(fields.osType, expected.osType);
    EXPECT_EQ(fields.osCpu, expected.osCpu);
    EXPECT_EQ(fields.osGpu, expected.osGpu);
    EXPECT_EQ(fields.osMem, expected.osMem);
}

TEST(GatherSysInfo, FillsEveryFieldThroughTheCleanUpRules) {
    FakeSysInfoSource source;
    answerAll(source, "  Microsoft Windows XP Professional ", "Service Pack 3",
              "Acme(R) Fast(TM) X1 CPU @ 2.00GHz", "8589934592", "Acme(R) Graphics(TM) 500 ");
    SysInfoFields fields;
    // false as the bitness gives "32-bit"; 8589934592 bytes is 8192 MiB; the caption is trimmed,
    // the processor loses its marks and "CPU @", but the graphics name keeps its (TM) and trailing
    // space and only loses (R).
    gatherSysInfo(source, false, fields, nullptr);
    expectFields(fields, {"Microsoft Windows XP Professional", "SP3", "32-bit",
                          "Acme Fast X1 2.00GHz", "Acme Graphics(TM) 500 ", "8192"});
    // One connection for the four queries, in this order, with these texts.
    EXPECT_EQ(source.log, (std::vector<std::string>{
                              "connect", std::string(kOsQuery), std::string(kProcessorQuery),
                              std::string(kMemoryQuery), std::string(kVideoQuery), "disconnect"}));
}

TEST(GatherSysInfo, BitnessDecidesTheType) {
    // The type comes only from the bitness argument: the source has no answers here, and the type
    // is still written.
    for (const bool is64 : {true, false}) {
        FakeSysInfoSource source;
        SysInfoFields fields;
        gatherSysInfo(source, is64, fields, nullptr);
        EXPECT_EQ(fields.osType, is64 ? "64-bit" : "32-bit");
    }
}

TEST(GatherSysInfo, LastItemCountsAndNullKeepsThePreviousItem) {
    FakeSysInfoSource source;
    // The second item's null Caption leaves "First System" from the first item, while its
    // CSDVersion replaces the first one's.
    source.answers[std::string(kOsQuery)] = {
        {{"Caption", "First System"}, {"CSDVersion", "Service Pack 1"}},
        {{"Caption", std::nullopt}, {"CSDVersion", "Service Pack 2"}}};
    // The null name and the row with no Name column both leave "Acme X2" in place.
    source.answers[std::string(kProcessorQuery)] = {
        {{"Name", "Acme X1"}}, {{"Name", "Acme X2"}}, {{"Name", std::nullopt}}, {}};
    // The last item wins here too: 2097152 bytes gives "2" rather than "1".
    source.answers[std::string(kMemoryQuery)] = {{{"TotalPhysicalMemory", "1048576"}},
                                                 {{"TotalPhysicalMemory", "2097152"}}};
    source.answers[std::string(kVideoQuery)] = {{{"Name", "Acme(R) One"}},
                                                {{"Name", "Acme(R) Two"}}};
    SysInfoFields fields;
    gatherSysInfo(source, true, fields, nullptr);
    expectFields(fields, {"First System", "SP2", "64-bit", "Acme X2", "Acme Two", "2"});
}

TEST(GatherSysInfo, ValuesMissingOnTheFirstCallStayEmpty) {
    FakeSysInfoSource source;
    // A null CSDVersion leaves the service pack empty rather than writing a placeholder.
    source.answers[std::string(kOsQuery)] = {
        {{"Caption", "Acme OS"}, {"CSDVersion", std::nullopt}}};
    source.answers[std::string(kProcessorQuery)] = {{{"Name", std::nullopt}}};
    // A number the rules cannot read counts as no value.
    source.answers[std::string(kMemoryQuery)] = {{{"TotalPhysicalMemory", "unknown"}}};
    // An empty list of rows answers the query but sets nothing.
    source.answers[std::string(kVideoQuery)] = {};
    SysInfoFields fields;
    gatherSysInfo(source, true, fields, nullptr);
    expectFields(fields, {"Acme OS", "", "64-bit", "", "", ""});
}

TEST(GatherSysInfo, NoServiceLeavesAllButTheTypeEmpty) {
    FakeSysInfoSource source;
    // When connect fails, the gatherer stops there: no query, no disconnect and no event callback;
    // only the type, which needs no source, is written.
    source.connectResult = false;
    answerAll(source, "Acme OS", "Service Pack 1", "Acme X1", "1048576", "Acme Graphics");
    SysInfoFields fields;
    int events = 0;
    gatherSysInfo(source, true, fields, [&events] { ++events; });
    expectFields(fields, {"", "", "64-bit", "", "", ""});
    EXPECT_EQ(source.log, std::vector<std::string>{"connect"});
    EXPECT_EQ(events, 0);
}

TEST(GatherSysInfo, FailuresOnALaterCallKeepEarlierValues) {
    // The "32-bit" here is overwritten even when the source is unreachable, since the type comes
    // from the bitness argument.
    const SysInfoFields earlier{"Old OS", "SP1", "32-bit", "Old X1", "Old GPU", "512"};

    FakeSysInfoSource unreachable;
    unreachable.connectResult = false;
    SysInfoFields fields = earlier;
    gatherSysInfo(unreachable, true, fields, nullptr);
    expectFields(fields, {"Old OS", "SP1", "64-bit", "Old X1", "Old GPU", "512"});

    // Each failed query keeps its own fields; the others are answered.
    for (const std::string_view failing : {kOsQuery, kProcessorQuery, kMemoryQuery, kVideoQuery}) {
        SCOPED_TRACE(failing);
        FakeSysInfoSource source;
        answerAll(source, "New OS", "Service Pack 2", "New X2", "2097152", "New GPU");
        // Erasing a query's answers makes the fake fail that query alone; the other three still
        // run on the same connection.
        source.answers.erase(std::string(failing));
        fields = earlier;
        gatherSysInfo(source, true, fields, nullptr);
        const bool os = failing == kOsQuery;
        expectFields(fields, {os ? "Old OS" : "New OS", os ? "SP1" : "SP2", "64-bit",
                              failing == kProcessorQuery ? "Old X1" : "New X2",
                              failing == kVideoQuery ? "Old GPU" : "New GPU",
                              failing == kMemoryQuery ? "512" : "2"});
        // Disconnect still follows when a query fails midway.
        EXPECT_EQ(source.log.back(), "disconnect");
    }
}

TEST(GatherSysInfo, PendingEventsRunAfterEachItem) {
    FakeSysInfoSource source;
    source.answers[std::string(kOsQuery)] = {{{"Caption", "Acme OS"}}};
    source.answers[std::string(kProcessorQuery)] = {{{"Name", "Acme X1"}}, {{"Name", "Acme X2"}}};
    source.answers[std::string(kMemoryQuery)] = {{{"TotalPhysicalMemory", "1048576"}}};
    source.answers[std::string(kVideoQuery)] = {
        {{"Name", "One"}}, {{"Name", std::nullopt}}, {{"Name", "Three"}}};
    SysInfoFields fields;
    // Each call notes the query being walked and what the processor field holds then.
    std::vector<std::string> seen;
    gatherSysInfo(source, true, fields,
                  [&] { seen.push_back(source.log.back() + " | " + fields.osCpu); });
    const std::string os(kOsQuery);
    const std::string cpu(kProcessorQuery);
    const std::string mem(kMemoryQuery);
    const std::string gpu(kVideoQuery);
    // Seven calls, one per item (1 + 2 + 1 + 3); the processor field shows X1 and then X2 before
    // the memory query starts.
    EXPECT_EQ(seen, (std::vector<std::string>{os + " | ", cpu + " | Acme X1", cpu + " | Acme X2",
                                              mem + " | Acme X2", gpu + " | Acme X2",
                                              gpu + " | Acme X2", gpu + " | Acme X2"}));
}

}  // namespace
