// The WMI source and the gatherer against the real query service (Wine's under the
// cross build). Plain checks: GoogleTest is not part of the cross build.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "Bitness.h"
#include "SysInfoCleanup.h"
#include "SysInfoGatherer.h"
#include "WmiSysInfoSource.h"

namespace {

int failures = 0;

void check(bool ok, const char *what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void print(const char *label, const kavrel::sysinfo::SysInfoFields &fields) {
    std::printf(
        "%s\n  cOsName   [%s]\n  cOsSpName [%s]\n  cOsType   [%s]\n  cOsCpu    [%s]\n"
        "  cOsGpu    [%s]\n  cOsMem    [%s]\n",
        label, fields.osName.c_str(), fields.osSpName.c_str(), fields.osType.c_str(),
        fields.osCpu.c_str(), fields.osGpu.c_str(), fields.osMem.c_str());
}

}  // namespace

int main() {
    using namespace kavrel::sysinfo;

    // The number rules depend on the C++ library, which differs in this build.
    check(memoryMiB("8589934592") == "8192", "memoryMiB 8589934592");
    check(memoryMiB("2621440") == "2", "memoryMiB 2621440 (halves to even, down)");
    check(memoryMiB("3670016") == "4", "memoryMiB 3670016 (halves to even, up)");
    check(!memoryMiB("lots"), "memoryMiB refuses text");

    // This build is a 64-bit program, so the system is 64-bit.
    check(is64BitSystem(), "is64BitSystem");

    WmiSysInfoSource source;
    check(!source.query(kOsQuery), "no query before connect");

    SysInfoFields fields;
    int events = 0;
    gatherSysInfo(source, is64BitSystem(), fields, [&events] { ++events; });
    print("Fields from WMI:", fields);

    const bool namesSystem = fields.osName.find("Windows") != std::string::npos ||
                             fields.osName.find("Wine") != std::string::npos;
    check(namesSystem, "cOsName names Windows or Wine");
    check(fields.osName == trimSpaces(fields.osName), "cOsName trimmed");
    check(fields.osType == "64-bit", "cOsType 64-bit");
    check(!fields.osCpu.empty(), "cOsCpu not empty");
    check(fields.osCpu.find("  ") == std::string::npos, "cOsCpu without double spaces");
    check(allDigits(fields.osMem) && fields.osMem != "0" && fields.osMem.front() != '0',
          "cOsMem a positive whole number");
    // Operating system, at least one processor and the computer system answer one item each.
    check(events >= 3, "pending events processed after each item");
    std::printf("items: %d\n", events);

    // A second gathering connects afresh and answers the same.
    SysInfoFields again;
    gatherSysInfo(source, is64BitSystem(), again, nullptr);
    check(again.osName == fields.osName && again.osCpu == fields.osCpu &&
              again.osMem == fields.osMem && again.osGpu == fields.osGpu,
          "second gathering answers the same");

    check(!source.query(kOsQuery), "no query after disconnect");

    std::printf("%d check(s) failed\n", failures);
    return failures == 0 ? 0 : 1;
}
