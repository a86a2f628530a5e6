// clsSYSINF: the short description of the machine that the main window shows. Create it,
// call GatherSysInfo once, then read the six fields.
//
// Built from: SysInfoSource (the query service: WMI on Windows, /etc, /proc and sysfs on
// Linux, chosen by CMake), SysInfoGatherer (the queries and the order they run in),
// SysInfoCleanup (the clean-up rules) and Bitness (32 or 64 bits). Everything below this
// class is plain C++; this class adds QString fields and Qt's event processing.
#pragma once

#include <QString>
#include <memory>

#include "SysInfoSource.h"

class clsSYSINF {
public:
    // Asks the given source, or the platform's own when none is given.
    explicit clsSYSINF(std::unique_ptr<kavrel::sysinfo::SysInfoSource> source = nullptr);

    // Fills the six fields, letting pending window events run after each query item.
    // Never fails: a field whose query fails keeps its value (empty on the first call);
    // cOsType is always set. May be called again.
    void GatherSysInfo();

    QString cOsName;    // operating system caption, trimmed
    QString cOsSpName;  // "SP1" .. "SP6", the service pack text as given, or ""
    QString cOsType;    // "64-bit" or "32-bit"
    QString cOsCpu;     // processor name without trademark marks, "@", " CPU" and extra spaces
    QString cOsGpu;     // graphics adapter name without "(r)", not trimmed
    QString cOsMem;     // installed memory in MiB, decimal digits only

private:
    static bool Is64BitSystem();

    std::unique_ptr<kavrel::sysinfo::SysInfoSource> m_source;
};
