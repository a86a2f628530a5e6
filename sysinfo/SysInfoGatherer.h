// The gathering behind clsSYSINF::GatherSysInfo in plain C++: the four queries, the
// clean-up of what they answer and the 32/64-bit answer, filled into six texts.
#pragma once

#include <functional>
#include <string>

#include "SysInfoSource.h"

namespace kavrel::sysinfo {

struct SysInfoFields {
    std::string osName;    // caption, trimmed
    std::string osSpName;  // service pack in short form ("SP3"), or "" when there is none
    std::string osType;    // "64-bit" or "32-bit"
    std::string osCpu;     // processor name, cleaned
    std::string osGpu;     // graphics adapter name without "(r)"
    std::string osMem;     // installed memory in MiB, decimal digits
};

// Connects to the source, runs the four queries and fills `fields`. Where several items
// come back the last one counts; a failed step or a property without a value leaves its
// field as it was, and osType is always set. processPendingEvents runs after each item.
void gatherSysInfo(SysInfoSource &source, bool is64BitSystem, SysInfoFields &fields,
                   const std::function<void()> &processPendingEvents);

}  // namespace kavrel::sysinfo
