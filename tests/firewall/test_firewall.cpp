// modFIREWALL over a recording fake of the automation objects, and over this platform's
// real objects, which Linux does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "FirewallObjects.h"
#include "RecordingFirewall.h"
#include "modFIREWALL.h"

namespace {

using kavrel::firewall::Value;
using kavrel::test::Properties;
using kavrel::test::RecordingFirewall;
using kavrel::test::Written;
using Journal = std::vector<std::string>;

// The name and path for tests that don't vary them; kPath is also the key the fake list files the
// entry under.
const std::u16string kName = u"Kavrel for Windows";
const std::u16string kPath = u"C:\\Program Files\\Kavrel\\kavrelapp.exe";

// The list as another program left it: entries that neither routine may touch.
const std::map<std::u16string, Properties> kOtherEntries = {
    {u"C:\\Tools\\other.exe",
     {{u"Name", Value(u"Other")}, {u"ProcessImageFileName", Value(u"C:\\Tools\\other.exe")}}},
    {u"C:\\Program Files\\Kavrel\\kavrelapp.exe.bak",
     {{u"Name", Value(u"Backup")},
      {u"ProcessImageFileName", Value(u"C:\\Program Files\\Kavrel\\kavrelapp.exe.bak")}}},
};

// The writes AddFirewallException must make, in this order. Value is compared alternative first,
// so the int16_t and bool types must match as well as the numbers.
std::vector<Written> sixProperties(const std::u16string &name, const std::u16string &path) {
    return {{u"Name", Value(name)},
            {u"ProcessImageFileName", Value(path)},
            {u"IPVersion", Value(std::int16_t{2})},
            {u"RemoteAddresses", Value(u"*")},
            {u"scope", Value(std::int16_t{0})},
            {u"Enabled", Value(true)}};
}

// One journal entry for each Put of the six properties above.
const Journal kSixPuts = {"put Name",      "put ProcessImageFileName",
                          "put IPVersion", "put RemoteAddresses",
                          "put scope",     "put Enabled"};

// Appends the pieces in the order given, so expected journals can reuse kSixPuts.
Journal joined(std::initializer_list<Journal> parts) {
    Journal all;
    for (const Journal &part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Every call of a successful add, releases included, in order.
const Journal kCompleteAdd =
    joined({{"create HNetCfg.FwMgr", "LocalPolicy", "CurrentProfile", "release policy",
             "create HNetCfg.FwAuthorizedApplication"},
            kSixPuts,
            {"AuthorizedApplications", "Add", "release application", "release applications",
             "release profile", "release manager"}});

// One row for AddWrites: the name and path passed to AddFirewallException.
struct EntryRow {
    std::u16string name;
    std::u16string path;
};

// gtest uses this to name a failing row by its two strings.
void PrintTo(const EntryRow &row, std::ostream *out) {
    *out << ::testing::PrintToString(row.name) << ", " << ::testing::PrintToString(row.path);
}

class AddWrites : public ::testing::TestWithParam<EntryRow> {};

TEST_P(AddWrites, TheSixPropertiesInOrderWithTheirTypes) {
    RecordingFirewall firewall;
    modFIREWALL::AddFirewallException(firewall, GetParam().name, GetParam().path);
    // IPVersion and scope go in as 16-bit integers, Enabled as a Boolean.
    EXPECT_EQ(firewall.written, sixProperties(GetParam().name, GetParam().path));
    // The fake list starts empty, so exactly one entry must appear, keyed by the path exactly as
    // passed.
    ASSERT_EQ(firewall.list.size(), 1U);
    EXPECT_EQ(firewall.list.begin()->first, GetParam().path);
}

// The last row checks that an empty Name is still written, as the first of the six.
INSTANTIATE_TEST_SUITE_P(
    Table, AddWrites,
    ::testing::Values(
        // what start-up passes
        EntryRow{u"Kavrel for Windows", u"C:\\Program Files\\Kavrel\\kavrelapp.exe"},
        // at the root of a drive
        EntryRow{u"Kavrel for Windows", u"C:\\kavrelapp.exe"},
        // text beyond ASCII and beyond the basic plane passes through unchanged
        EntryRow{u"Prüfer \u2713 \U0001F512", u"D:\\\u00D6rdner\\\u65E5\u672C\\kavrelapp.exe"},
        EntryRow{u"", u"E:\\a b\\c.exe"}));

TEST(AddFirewallException, CallsAndReleasesInOrder) {
    RecordingFirewall firewall;
    EXPECT_TRUE(modFIREWALL::AddFirewallException(firewall, kName, kPath));
    // The journal must equal kCompleteAdd exactly, so an extra, missing or reordered call or
    // release fails the test.
    EXPECT_EQ(firewall.journal, kCompleteAdd);
}

TEST(RemoveFirewallException, CallsAndReleasesInOrder) {
    RecordingFirewall firewall;
    firewall.list = kOtherEntries;
    // Remove keys by path alone, so the entry needs nothing beyond ProcessImageFileName.
    firewall.list[kPath] = {{u"ProcessImageFileName", Value(kPath)}};
    EXPECT_TRUE(modFIREWALL::RemoveFirewallException(firewall, kPath));
    // Removing needs no application object: no create of one and no put appear, only the chain
    // down to the list and its releases.
    EXPECT_EQ(firewall.journal,
              (Journal{"create HNetCfg.FwMgr", "LocalPolicy", "CurrentProfile", "release policy",
                       "AuthorizedApplications", "Remove", "release applications",
                       "release profile", "release manager"}));
}

TEST(FirewallException, AddThenRemoveLeavesTheListAsItWas) {
    RecordingFirewall firewall;
    firewall.list = kOtherEntries;

    modFIREWALL::AddFirewallException(firewall, kName, kPath);
    auto expected = kOtherEntries;
    // The added entry holds all six properties under its path, beside the other program's entries,
    // which stay as they were.
    expected[kPath] = {{u"Name", Value(kName)},
                       {u"ProcessImageFileName", Value(kPath)},
                       {u"IPVersion", Value(std::int16_t{2})},
                       {u"RemoteAddresses", Value(u"*")},
                       {u"scope", Value(std::int16_t{0})},
                       {u"Enabled", Value(true)}};
    EXPECT_EQ(firewall.list, expected);

    modFIREWALL::RemoveFirewallException(firewall, kPath);
    // Removing by the same path must leave exactly the entries another program had put there.
    EXPECT_EQ(firewall.list, kOtherEntries);
}

TEST(RemoveFirewallException, AnAbsentEntryChangesNothing) {
    RecordingFirewall firewall;
    firewall.list = kOtherEntries;
    // Only the whole path names an entry: neither a prefix nor another case matches.
    for (const std::u16string path : {u"C:\\Program Files\\Kavrel\\kavrelapp.exe",
                                      u"C:\\Tools\\other", u"c:\\tools\\OTHER.EXE", u""}) {
        // Each call reaches the Remove step, where the fake's erase finds nothing.
        modFIREWALL::RemoveFirewallException(firewall, path);
        EXPECT_EQ(firewall.list, kOtherEntries);
    }
    // Four paths give four Remove calls, so an absent entry does not stop the routine before it
    // asks the firewall.
    EXPECT_EQ(std::count(firewall.journal.begin(), firewall.journal.end(), "Remove"), 4);
}

// A step that fails, by an empty result or by throwing, is skipped; the steps that need
// its object are skipped in turn and everything already obtained is still released.
struct FailureRow {
    // The journal entry to fail, matched whole by RecordingFirewall::step.
    std::string failingStep;
    // The complete expected journal, releases included.
    Journal journal;
    // What AddFirewallException must answer; every RemoveFailure row holds false here.
    bool entryAdded;
};

void PrintTo(const FailureRow &row, std::ostream *out) {
    *out << "failing: " << row.failingStep;
}

// Each row runs twice, with the step returning an empty result or false and with it throwing; the
// expected journal is the same for both.
class AddFailure : public ::testing::TestWithParam<std::tuple<FailureRow, bool>> {};

TEST_P(AddFailure, IsSkippedQuietly) {
    const auto &[row, throws] = GetParam();
    RecordingFirewall firewall;
    firewall.list = kOtherEntries;
    firewall.failingStep = row.failingStep;
    firewall.failureThrows = throws;

    EXPECT_EQ(modFIREWALL::AddFirewallException(firewall, kName, kPath), row.entryAdded)
        << "the answer is whether the entry was added";

    EXPECT_EQ(firewall.journal, row.journal);
    // The list grows by one only when the add succeeded, and the other program's entries stay.
    EXPECT_EQ(firewall.list.size(), kOtherEntries.size() + (row.entryAdded ? 1 : 0));
    EXPECT_EQ(firewall.list.contains(kPath), row.entryAdded);
}

// Across rows: when the manager chain fails, the application is still created and filled, but
// AuthorizedApplications is never asked. When the application cannot be created, no put happens,
// yet the list object is still obtained and released. A failing put or Add keeps the full journal;
// only the answer and the list differ.
const FailureRow kAddFailures[] = {
    // the manager cannot be created: the application is made and filled, then dropped
    {"create HNetCfg.FwMgr",
     joined({{"create HNetCfg.FwMgr", "create HNetCfg.FwAuthorizedApplication"},
             kSixPuts,
             {"release application"}}),
     false},
    {"LocalPolicy",
     joined({{"create HNetCfg.FwMgr", "LocalPolicy", "create HNetCfg.FwAuthorizedApplication"},
             kSixPuts,
             {"release application", "release manager"}}),
     false},
    // no profile
    {"CurrentProfile",
     joined({{"create HNetCfg.FwMgr", "LocalPolicy", "CurrentProfile", "release policy",
              "create HNetCfg.FwAuthorizedApplication"},
             kSixPuts,
             {"release application", "release manager"}}),
     false},
    {"AuthorizedApplications",
     joined(
         {{"create HNetCfg.FwMgr", "LocalPolicy", "CurrentProfile", "release policy",
           "create HNetCfg.FwAuthorizedApplication"},
          kSixPuts,
          {"AuthorizedApplications", "release application", "release profile", "release manager"}}),
     false},
    {"create HNetCfg.FwAuthorizedApplication",
     {"create HNetCfg.FwMgr", "LocalPolicy", "CurrentProfile", "release policy",
      "create HNetCfg.FwAuthorizedApplication", "AuthorizedApplications", "release applications",
      "release profile", "release manager"},
     false},
    // a refused property leaves the others to be written and the entry is still added
    {"put Name", kCompleteAdd, true},
    {"put RemoteAddresses", kCompleteAdd, true},
    // the firewall refuses the change, as for a user without administrator rights
    {"Add", kCompleteAdd, false},
};

// Combine pairs each of the eight rows with both values of failureThrows, sixteen cases in all.
INSTANTIATE_TEST_SUITE_P(Table, AddFailure,
                         ::testing::Combine(::testing::ValuesIn(kAddFailures), ::testing::Bool()));

TEST(AddFirewallException, ARefusedPropertyIsLeftOutOfTheEntry) {
    RecordingFirewall firewall;
    firewall.failingStep = "put RemoteAddresses";
    modFIREWALL::AddFirewallException(firewall, kName, kPath);
    ASSERT_TRUE(firewall.list.contains(kPath));
    // The fake's Put stores nothing for a refused property, so the entry lacks RemoteAddresses
    // while later writes such as Enabled still land.
    EXPECT_FALSE(firewall.list[kPath].contains(u"RemoteAddresses"));
    EXPECT_EQ(firewall.list[kPath].at(u"Enabled"), Value(true));
}

class RemoveFailure : public ::testing::TestWithParam<std::tuple<FailureRow, bool>> {};

TEST_P(RemoveFailure, IsSkippedQuietly) {
    const auto &[row, throws] = GetParam();
    RecordingFirewall firewall;
    firewall.list = kOtherEntries;
    firewall.list[kPath] = {{u"ProcessImageFileName", Value(kPath)}};
    // A copy of the list with the entry present, so the test can show that a failed removal leaves
    // it in place.
    const auto before = firewall.list;
    firewall.failingStep = row.failingStep;
    firewall.failureThrows = throws;

    EXPECT_FALSE(modFIREWALL::RemoveFirewallException(firewall, kPath))
        << "a removal that did not happen is no success";

    EXPECT_EQ(firewall.journal, row.journal);
    // The list must be unchanged whichever step failed, the Remove step included.
    EXPECT_EQ(firewall.list, before);
}

// Failing the first create leaves nothing to release. Each later failure releases what was already
// obtained, and the policy always goes right after CurrentProfile is asked.
const FailureRow kRemoveFailures[] = {
    {"create HNetCfg.FwMgr", {"create HNetCfg.FwMgr"}, false},
    {"LocalPolicy", {"create HNetCfg.FwMgr", "LocalPolicy", "release manager"}, false},
    {"CurrentProfile",
     {"create HNetCfg.FwMgr", "LocalPolicy", "CurrentProfile", "release policy", "release manager"},
     false},
    {"AuthorizedApplications",
     {"create HNetCfg.FwMgr", "LocalPolicy", "CurrentProfile", "release policy",
      "AuthorizedApplications", "release profile", "release manager"},
     false},
    {"Remove",
     {"create HNetCfg.FwMgr", "LocalPolicy", "CurrentProfile", "release policy",
      "AuthorizedApplications", "Remove", "release applications", "release profile",
      "release manager"},
     false},
};

// Five rows, each run with and without throwing, ten cases in all.
INSTANTIATE_TEST_SUITE_P(Table, RemoveFailure,
                         ::testing::Combine(::testing::ValuesIn(kRemoveFailures),
                                            ::testing::Bool()));

}  // namespace
