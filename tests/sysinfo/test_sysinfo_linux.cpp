// The Linux source: its parsers on canned text, then the whole source on fixture trees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "LinuxBitness.h"
#include "LinuxSysInfoSource.h"
#include "SysInfoGatherer.h"

namespace {

using namespace kavrel::sysinfo;
using Names = std::vector<std::optional<std::string>>;

// SYSINFO_FIXTURES is a macro that the build must define as the folder holding the fixture trees.
const std::string kFixtures = SYSINFO_FIXTURES;

TEST(ParseOsRelease, UnquotesValuesAndSkipsWhatIsNotAnAssignment) {
    const auto values = parseOsRelease(
        "# comment=ignored\n"
        "\n"
        "PRETTY_NAME=\"Acme \\\"Edge\\\" \\$5 \\\\ \\n\"\n"
        "NAME='Acme \\ Linux'\n"
        "ID=acme  \n"
        "VERSION=\"unterminated\n"
        "=no key\n"
        "just text\n"
        "EMPTY=\n"
        "LAST=\"no newline\"");
    EXPECT_EQ(values,
              (std::map<std::string, std::string>{{"PRETTY_NAME", "Acme \"Edge\" $5 \\ \\n"},
                                                  {"NAME", "Acme \\ Linux"},
                                                  {"ID", "acme"},
                                                  {"EMPTY", ""},
                                                  {"LAST", "no newline"}}));
}

TEST(OsCaption, PrettyNameThenNameThenLinux) {
    EXPECT_EQ(osCaption({{"PRETTY_NAME", "Acme 3"}, {"NAME", "Acme"}}), "Acme 3");
    // An empty PRETTY_NAME counts as missing and falls through to NAME; with neither key, the
    // caption is the fixed word Linux.
    EXPECT_EQ(osCaption({{"PRETTY_NAME", ""}, {"NAME", "Acme"}}), "Acme");
    EXPECT_EQ(osCaption({{"ID", "acme"}}), "Linux");
}

// Blocks are split on blank lines and each yields one entry, nullopt where the block names no
// processor; names are trimmed at the ends but keep inner double spaces.
TEST(ParseCpuInfo, OneNamePerProcessorBlock) {
    // x86: "cpu MHz" and "cpu family" are not the "cpu" key.
    EXPECT_EQ(parseCpuInfo("processor\t: 0\ncpu family\t: 6\nmodel name\t: Acme  X1 \n"
                           "cpu MHz\t\t: 2000.0\n\nprocessor\t: 1\nmodel name\t: Acme X2\n\n"),
              (Names{"Acme  X1", "Acme X2"}));
    // 32-bit ARM: the name in the first block, a board block at the end.
    EXPECT_EQ(parseCpuInfo("Processor\t: ARMv7 Processor rev 10 (v7l)\nprocessor\t: 0\n\n"
                           "processor\t: 1\n\nHardware\t: Acme Board\n"),
              (Names{"ARMv7 Processor rev 10 (v7l)", std::nullopt, std::nullopt}));
    // POWER names it "cpu"; blank runs and a missing last newline change nothing.
    EXPECT_EQ(parseCpuInfo("processor\t: 0\ncpu\t\t: POWER9 (raw)\n\n\n\nprocessor\t: 8\n"
                           "cpu\t\t: POWER9 (raw)"),
              (Names{"POWER9 (raw)", "POWER9 (raw)"}));
    // Empty text gives no blocks and so an empty list, not one empty entry.
    EXPECT_EQ(parseCpuInfo(""), Names{});
}

TEST(ParseMemInfo, MemTotalInBytes) {
    // The first MemTotal counts: 24683572 kB times 1024 is 25275977728 bytes, and a later MemTotal
    // is ignored.
    EXPECT_EQ(parseMemInfo("MemFree: 5 kB\nMemTotal:       24683572 kB\nMemTotal: 1 kB\n"),
              std::optional<std::uint64_t>(25275977728U));
    // A value with no unit is taken as bytes.
    EXPECT_EQ(parseMemInfo("MemTotal: 4096\n"), std::optional<std::uint64_t>(4096U));
    // Refused: no MemTotal, a unit other than kB, no digits, and a kB count whose product with
    // 1024 overflows 64 bits.
    for (const char *refused : {"", "MemFree: 5 kB\n", "MemTotal: 1 MB\n", "MemTotal: kB\n",
                                "MemTotal: 18446744073709551615 kB\n"}) {
        EXPECT_EQ(parseMemInfo(refused), std::nullopt) << refused;
    }
}

TEST(ParseSysfsHex, IdFiles) {
    // The ids are hex with or without a 0x or 0X prefix, and a trailing newline is allowed.
    EXPECT_EQ(parseSysfsHex("0x030000\n"), std::optional<std::uint32_t>(0x030000U));
    EXPECT_EQ(parseSysfsHex("0X10DE"), std::optional<std::uint32_t>(0x10deU));
    EXPECT_EQ(parseSysfsHex("8086"), std::optional<std::uint32_t>(0x8086U));
    // Refused: empty text, nothing after the prefix, a bare newline, non-hex text, an inner space,
    // and nine digits, which exceed 32 bits.
    for (const char *refused : {"", "0x", "\n", "zz", "0x1 2", "0x123456789"}) {
        EXPECT_EQ(parseSysfsHex(refused), std::nullopt) << refused;
    }
}

TEST(ParsePciIds, FindsTheDeviceUnderItsVendorOnly) {
    // Vendor lines start at the margin, device lines take one tab and subsystem lines two; the
    // subsystem line's second id equals a device id asked for below, to prove that the line is not
    // read as a device.
    const std::string ids =
        "# 1234  Commented Vendor\n"
        "1234  First Vendor\n"
        "\t0001  First Device\n"
        "\t\t5678 0002  A subsystem whose ids look like a device\n"
        "# a comment inside the vendor\n"
        "\t0003  Third Device\n"
        "5678  Second Vendor\n"
        "\t0001  Other Device\n"
        "\n"
        "C 03  Display controller\n"
        "\t00  VGA compatible controller\n";
    struct Case {
        std::uint16_t vendor;
        std::uint16_t device;
        std::optional<std::string> vendorName;
        std::optional<std::string> deviceName;
    };
    // The commented vendor line must not be taken as vendor 1234, the comment inside the vendor
    // must not end its device list, and a device listed only under another vendor does not match.
    const Case cases[] = {
        {0x1234, 0x0001, "First Vendor", "First Device"},
        {0x1234, 0x0003, "First Vendor", "Third Device"},
        {0x5678, 0x0001, "Second Vendor", "Other Device"},
        {0x1234, 0x0002, "First Vendor", std::nullopt},
        {0x5678, 0x0003, "Second Vendor", std::nullopt},
        {0x9999, 0x0001, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vendor << ":" << c.device);
        const PciIdNames names = parsePciIds(ids, c.vendor, c.device);
        EXPECT_EQ(names.vendor, c.vendorName);
        EXPECT_EQ(names.device, c.deviceName);
    }
}

// The vendor's line is found by searching for its start: on the first line too, and in
// capitals (which the search misses and the line-by-line reading still finds).
TEST(ParsePciIds, FindsVendorsOnTheFirstLineAndInCapitals) {
    // Five hex digits do not make a vendor line, so a search for 1234 must not stop at the "12345"
    // line.
    const std::string ids =
        "1234  Top Vendor\n"
        "\t0001  Top Device\n"
        "\t\t1234 0002  Subsystem\n"
        "ABCD  Capital Vendor\n"
        "\t0B0C  Capital Device\n"
        "12345  Not a vendor line\n"
        "1235  Next Vendor\n";
    EXPECT_EQ(parsePciIds(ids, 0x1234, 0x0001).vendor, "Top Vendor");
    EXPECT_EQ(parsePciIds(ids, 0x1234, 0x0001).device, "Top Device");
    // The subsystem line starts with the vendor's own id, yet it is two tabs in and is not read as
    // device 0002.
    EXPECT_EQ(parsePciIds(ids, 0x1234, 0x0002).device, std::nullopt);
    EXPECT_EQ(parsePciIds(ids, 0xabcd, 0x0b0c).vendor, "Capital Vendor");
    EXPECT_EQ(parsePciIds(ids, 0xabcd, 0x0b0c).device, "Capital Device");
    EXPECT_EQ(parsePciIds(ids, 0x1235, 0x0001).vendor, "Next Vendor");
    // Without the final newline, the last vendor line is still found.
    EXPECT_EQ(parsePciIds(ids.substr(0, ids.size() - 1), 0x1235, 0x0001).vendor, "Next Vendor");
}

TEST(PciDeviceName, NamesWhatTheDatabaseKnows) {
    // The short vendor "Acme" is not put in front, because the device name already begins with it.
    EXPECT_EQ(pciDeviceName({"Acme Corp", "Acme Graphics 500"}, 0x1234, 0x0500),
              "Acme Graphics 500");
    // An unknown device shows the short vendor and the device id as four lowercase hex digits;
    // with neither name known, both ids are shown.
    EXPECT_EQ(pciDeviceName({"Acme Corp", std::nullopt}, 0x1234, 0x0a0b), "Acme Device 0a0b");
    EXPECT_EQ(pciDeviceName({std::nullopt, std::nullopt}, 0x10de, 0x0001), "Device 10de:0001");
}

// Entries as pci.ids has them, and the name the description shows: the short vendor and
// the name the adapter is sold under, short enough for the machine description.
TEST(PciDeviceName, RealEntriesShowAsTheyAreSold) {
    struct Row {
        const char *vendor;
        const char *device;
        const char *shown;
    };
    // The rows show the rules: a bracketed name in the device replaces the chip name before it,
    // the vendor's bracketed short name (the part before the slash) replaces its long name, and
    // endings such as Corporation, Inc., Ltd. and GmbH are dropped.
    const Row rows[] = {
        {"Advanced Micro Devices, Inc. [AMD/ATI]", "Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]",
         "AMD Radeon RX 6800/6800 XT / 6900 XT"},
        {"NVIDIA Corporation", "AD102 [GeForce RTX 4090]", "NVIDIA GeForce RTX 4090"},
        {"NVIDIA Corporation", "G84M [GeForce 9500M GS]", "NVIDIA GeForce 9500M GS"},
        {"Intel Corporation", "CoffeeLake-S GT2 [UHD Graphics 630]", "Intel UHD Graphics 630"},
        {"Red Hat, Inc.", "Virtio 1.0 GPU", "Red Hat Virtio 1.0 GPU"},
        {"VMware", "SVGA II Adapter", "VMware SVGA II Adapter"},
        {"InnoTek Systemberatung GmbH", "VirtualBox Graphics Adapter",
         "InnoTek Systemberatung VirtualBox Graphics Adapter"},
        {"Matrox Electronics Systems Ltd.", "MGA G200eW WPCM450",
         "Matrox Electronics Systems MGA G200eW WPCM450"},
    };
    for (const Row &row : rows) {
        // Every row has both names, so the ids passed here never show.
        EXPECT_EQ(pciDeviceName({row.vendor, row.device}, 0x1234, 0x0001), row.shown);
    }
}

TEST(UeventDriver, TheDriverLine) {
    // The DRIVER line's value is taken wherever the line sits; an empty value or no DRIVER line
    // gives nullopt.
    EXPECT_EQ(parseUeventDriver("DRIVER=virtio_gpu\nPCI_CLASS=30000\n"), "virtio_gpu");
    EXPECT_EQ(parseUeventDriver("MAJOR=226\nDRIVER=simpledrm"), "simpledrm");
    EXPECT_EQ(parseUeventDriver("MAJOR=226\nDRIVER=\n"), std::nullopt);
    EXPECT_EQ(parseUeventDriver(""), std::nullopt);
}

TEST(Bitness, MachineNames) {
    // These machine names are 64-bit; with a 32-bit process, the answer follows the machine name.
    for (const char *machine : {"x86_64", "aarch64", "aarch64_be", "ppc64le", "ppc64", "s390x",
                                "riscv64", "mips64", "loongarch64", "sparc64", "alpha"}) {
        EXPECT_TRUE(isMachine64Bit(machine)) << machine;
        EXPECT_TRUE(is64BitSystem(false, machine)) << machine;
    }
    for (const char *machine : {"i386", "i686", "armv7l", "armv6l", "ppc", "s390", "mips", ""}) {
        EXPECT_FALSE(isMachine64Bit(machine)) << machine;
        EXPECT_FALSE(is64BitSystem(false, machine)) << machine;
        // A 64-bit process answers for itself, whatever uname says.
        EXPECT_TRUE(is64BitSystem(true, machine)) << machine;
    }
}

// Builds the rows that the processor and video queries answer: one row per name, each with only a
// Name column, and a nullopt name kept as a null value.
QueryRows namesOf(std::initializer_list<std::optional<std::string>> names) {
    QueryRows rows;
    for (const auto &name : names) {
        rows.push_back({{"Name", name}});
    }
    return rows;
}

TEST(LinuxSysInfoSource, AnswersTheFourQueriesFromTheTree) {
    LinuxSysInfoSource source(kFixtures + "/desktop");
    ASSERT_TRUE(source.connect());
    // Linux has no service pack, so CSDVersion is present but null.
    EXPECT_EQ(source.query(kOsQuery),
              (QueryRows{{{"Caption", "Acme Linux 3.1 (Quokka)"}, {"CSDVersion", std::nullopt}}}));
    // Each processor block gives a row, duplicates included.
    EXPECT_EQ(source.query(kProcessorQuery),
              namesOf({"Acme(R) Fast(TM) X1 CPU @ 2.00GHz", "Acme(R) Fast(TM) X1 CPU @ 2.00GHz",
                       "Acme(R) Efficient(TM) E1 CPU @ 1.20GHz"}));
    EXPECT_EQ(source.query(kMemoryQuery), (QueryRows{{{"TotalPhysicalMemory", "8589934592"}}}));
    // Display controllers in bus order; the bridge and the audio function are left out.
    EXPECT_EQ(source.query(kVideoQuery), namesOf({"Intel UHD Graphics 630", "NVIDIA Device 9999"}));
    // A query text the source does not know fails, rather than giving an empty answer.
    EXPECT_EQ(source.query("SELECT Name FROM Win32_Fan"), std::nullopt);
    source.disconnect();
}

TEST(LinuxSysInfoSource, GathersTheDescriptionOfATree) {
    LinuxSysInfoSource source(kFixtures + "/desktop");
    SysInfoFields fields;
    int events = 0;
    gatherSysInfo(source, true, fields, [&events] { ++events; });
    EXPECT_EQ(fields.osName, "Acme Linux 3.1 (Quokka)");
    EXPECT_EQ(fields.osSpName, "");
    EXPECT_EQ(fields.osType, "64-bit");
    EXPECT_EQ(fields.osCpu, "Acme Efficient E1 1.20GHz");  // the last processor
    EXPECT_EQ(fields.osGpu, "NVIDIA Device 9999");
    EXPECT_EQ(fields.osMem, "8192");
    // One event per item: one operating system item, three processors, one memory item and two
    // adapters.
    EXPECT_EQ(events, 1 + 3 + 1 + 2);
}

TEST(LinuxSysInfoSource, FallbackLocationsAndMissingFiles) {
    // os-release under usr/lib, pci.ids under hwdata, no model names, no meminfo.
    LinuxSysInfoSource source(kFixtures + "/minimal");
    ASSERT_TRUE(source.connect());
    EXPECT_EQ(source.query(kOsQuery),
              (QueryRows{{{"Caption", "Acme Core"}, {"CSDVersion", std::nullopt}}}));
    EXPECT_EQ(source.query(kProcessorQuery), namesOf({std::nullopt, std::nullopt}));
    EXPECT_EQ(source.query(kMemoryQuery), std::nullopt);
    EXPECT_EQ(source.query(kVideoQuery), namesOf({"Red Hat Virtio 1.0 GPU"}));

    // The preset values show that the failing memory query and the processor rows with null names
    // leave what was already there.
    SysInfoFields fields{"", "", "", "Earlier CPU", "", "Earlier memory"};
    // false as the bitness gives "32-bit", whatever the machine.
    gatherSysInfo(source, false, fields, nullptr);
    EXPECT_EQ(fields.osName, "Acme Core");
    EXPECT_EQ(fields.osType, "32-bit");
    EXPECT_EQ(fields.osCpu, "Earlier CPU");
    EXPECT_EQ(fields.osMem, "Earlier memory");
    EXPECT_EQ(fields.osGpu, "Red Hat Virtio 1.0 GPU");
}

// A FIFO where pci.ids should be is passed over without waiting for a writer (which
// would hold up the program's start for good): the names come from hwdata's copy.
TEST(LinuxSysInfoSource, AFifoInPlaceOfPciIdsIsPassedOver) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the XXXXXX in place, which is why folder is a writable std::string passed
    // through data().
    std::string folder = (fs::temp_directory_path() / "kavrel-sysinfo-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const fs::path root = folder;
    fs::copy(kFixtures + "/minimal", root, fs::copy_options::recursive);
    fs::create_directories(root / "usr/share/misc");
    // Opening a FIFO for reading waits until a writer appears, so the query returning at all shows
    // that the source does not open the FIFO as a plain file.
    ASSERT_EQ(mkfifo((root / "usr/share/misc/pci.ids").c_str(), 0600), 0);

    EXPECT_EQ(LinuxSysInfoSource(root).query(kVideoQuery), namesOf({"Red Hat Virtio 1.0 GPU"}));
    fs::remove_all(root);
}

// A virtual machine without a PCI display controller still says what drives its screen.
TEST(LinuxSysInfoSource, WithoutAPciDisplayTheDriverOrFramebufferNamesIt) {
    EXPECT_EQ(LinuxSysInfoSource(kFixtures + "/virtual").query(kVideoQuery),
              namesOf({"virtio_gpu"}))
        << "the DRM driver, connectors left out";
    EXPECT_EQ(LinuxSysInfoSource(kFixtures + "/framebuffer").query(kVideoQuery),
              namesOf({"simpledrm"}))
        << "no DRM device: the framebuffer";
}

TEST(LinuxSysInfoSource, MissingRootIsNoService) {
    LinuxSysInfoSource source(kFixtures + "/absent");
    // A root that does not exist refuses the connection, and the gatherer then writes only the
    // type.
    EXPECT_FALSE(source.connect());
    SysInfoFields fields;
    gatherSysInfo(source, true, fields, nullptr);
    EXPECT_EQ(fields.osName, "");
    EXPECT_EQ(fields.osType, "64-bit");
}

TEST(LinuxSysInfoSource, TreeWithoutFilesFailsEachQuery) {
    // A folder with none of the files: the queries fail, and no PCI bus means no adapters.
    LinuxSysInfoSource source(kFixtures);
    ASSERT_TRUE(source.connect());
    EXPECT_EQ(source.query(kOsQuery), std::nullopt);
    EXPECT_EQ(source.query(kProcessorQuery), std::nullopt);
    EXPECT_EQ(source.query(kMemoryQuery), std::nullopt);
    // The video query answers an empty list rather than failing, so a gathering would set no
    // graphics name from it.
    EXPECT_EQ(source.query(kVideoQuery), QueryRows{});
}

}  // namespace
