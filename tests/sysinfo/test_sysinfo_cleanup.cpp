// The clean-up rules: service pack short form, processor name, memory in MiB, adapter name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SysInfoCleanup.h"

namespace {

using kavrel::sysinfo::adapterName;
using kavrel::sysinfo::memoryMiB;
using kavrel::sysinfo::processorName;
using kavrel::sysinfo::servicePackName;

struct Row {
    std::string input;
    std::string expected;
};

void PrintTo(const Row &row, std::ostream *os) {
    *os << '"' << row.input << '"';
}

class ServicePackTest : public ::testing::TestWithParam<Row> {};

TEST_P(ServicePackTest, ShortForm) {
    EXPECT_EQ(servicePackName(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Phrases, ServicePackTest,
    ::testing::Values(
        // letter case ignored
        Row{"Service Pack 3", "SP3"}, Row{"service pack 2", "SP2"}, Row{"SERVICE PACK 1", "SP1"},
        Row{"sErViCe PaCk 6", "SP6"}, Row{"Service Pack 4", "SP4"}, Row{"Service Pack 5", "SP5"},
        // replaced where it stands, every occurrence, and the result trimmed
        Row{"  Service Pack 1  ", "SP1"}, Row{"Service Pack 2, v.3264", "SP2, v.3264"},
        Row{"Service Pack 1 and service pack 1", "SP1 and SP1"},
        // the table's order decides, not the position in the text; only one phrase
        Row{"Service Pack 3 after Service Pack 2", "Service Pack 3 after SP2"},
        // a phrase found inside a longer number
        Row{"Service Pack 10", "SP10"}));

INSTANTIATE_TEST_SUITE_P(Unchanged, ServicePackTest,
                         ::testing::Values(Row{"", ""}, Row{"   ", ""},
                                           Row{"Service Pack 7", "Service Pack 7"},
                                           Row{" Beta 2 ", "Beta 2"},
                                           Row{"Service  Pack 1", "Service  Pack 1"},
                                           Row{"\tService Pack 1\t", "\tSP1\t"}));

class ProcessorTest : public ::testing::TestWithParam<Row> {};

TEST_P(ProcessorTest, Cleaned) {
    EXPECT_EQ(processorName(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProcessorTest,
    ::testing::Values(Row{"Acme(R) Fast(TM) X1 CPU @ 2.00GHz", "Acme Fast X1 2.00GHz"},
                      Row{"Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz",
                          "Intel Core i7-8700K 3.70GHz"},
                      Row{"       Intel(R) Pentium(R) 4 CPU 3.00GHz", "Intel Pentium 4 3.00GHz"},
                      Row{"AMD Ryzen 7 5800X 8-Core Processor             ",
                          "AMD Ryzen 7 5800X 8-Core Processor"},
                      Row{"acme(r) x(tm) cpu", "acme x"}, Row{"", ""}, Row{"Acme(TM)", "Acme"}));

INSTANTIATE_TEST_SUITE_P(
    Steps, ProcessorTest,
    ::testing::Values(
        // step 1 removes pairs of spaces: an even run vanishes, an odd run leaves one
        Row{"Acme X2    Dual", "Acme X2Dual"}, Row{"Acme X2   Dual", "Acme X2 Dual"},
        Row{"A  B", "AB"}, Row{"A     B", "A B"},
        // step 2 removes "@" wherever it stands
        Row{"X@Y", "XY"},
        // step 5 takes " CPU" also at the start of a word
        Row{"Acme CPUX", "AcmeX"}, Row{"Acme cPu", "Acme"},
        // "(tm)" leaves a space; three spaces in a row shrink to two in step 6
        Row{"A (tm) B", "A  B"}, Row{"A(tm)B", "A B"},
        // "(r)" is removed, case ignored; unrelated brackets stay
        Row{"A(R)(r)B", "AB"}, Row{"A(x)B", "A(x)B"}));

struct MemoryRow {
    std::string bytes;
    std::optional<std::string> mib;
};

void PrintTo(const MemoryRow &row, std::ostream *os) {
    *os << '"' << row.bytes << '"';
}

class MemoryTest : public ::testing::TestWithParam<MemoryRow> {};

TEST_P(MemoryTest, InMiB) {
    EXPECT_EQ(memoryMiB(GetParam().bytes), GetParam().mib);
}

INSTANTIATE_TEST_SUITE_P(
    Rounded, MemoryTest,
    ::testing::Values(MemoryRow{"8589934592", "8192"}, MemoryRow{"1048576", "1"},
                      MemoryRow{"0", "0"}, MemoryRow{"1048575", "1"},
                      MemoryRow{"25275977728", "24105"}, MemoryRow{"1099511627776", "1048576"},
                      // halves go to the even neighbour
                      MemoryRow{"2621440", "2"}, MemoryRow{"3670016", "4"},
                      MemoryRow{"524288", "0"}, MemoryRow{"1572864", "2"},
                      // just off a half goes to the nearer one
                      MemoryRow{"2621441", "3"}, MemoryRow{"3670015", "3"},
                      // spaces around the number and a fraction are taken
                      MemoryRow{" 8589934592 ", "8192"}, MemoryRow{"1572864.0", "2"}));

INSTANTIATE_TEST_SUITE_P(
    Refused, MemoryTest,
    ::testing::Values(MemoryRow{"", std::nullopt}, MemoryRow{"   ", std::nullopt},
                      MemoryRow{"lots", std::nullopt}, MemoryRow{"12 GB", std::nullopt},
                      MemoryRow{"0x100000", std::nullopt}, MemoryRow{"inf", std::nullopt},
                      MemoryRow{"nan", std::nullopt}));

class AdapterTest : public ::testing::TestWithParam<Row> {};

TEST_P(AdapterTest, WithoutRegisteredMark) {
    EXPECT_EQ(adapterName(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, AdapterTest,
                         ::testing::Values(
                             // "(TM)" stays; only "(r)" goes, in any letter case
                             Row{"Acme(R) Graphics(TM) 500", "Acme Graphics(TM) 500"},
                             Row{"Intel(R) UHD Graphics 630", "Intel UHD Graphics 630"},
                             Row{"A(r)(R)B", "AB"},
                             // not trimmed
                             Row{" Acme(r) 500 ", " Acme 500 "},
                             Row{"NVIDIA GeForce GTX 1080", "NVIDIA GeForce GTX 1080"},
                             // one pass: removing the inner mark does not make a new one to remove
                             Row{"((r)r)", "(r)"}, Row{"", ""}));

}  // namespace
