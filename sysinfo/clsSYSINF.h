// clsSYSINF: the short description of the machine that the main window shows. Create it,
// call GatherSysInfo once, then read the six fields; or call StartGathering as early as
// the program can and read them when WhenGathered says they are there: WMI can take
// seconds, and the window need not wait for it.
//
// Built from: SysInfoSource (the query service: WMI on Windows, /etc, /proc and sysfs on
// Linux, chosen by CMake), SysInfoGatherer (the queries and the order they run in),
// SysInfoCleanup (the clean-up rules) and Bitness (32 or 64 bits). Everything below this
// class is plain C++; this class adds QString fields and Qt's event processing.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "SysInfoGatherer.h"
#include "SysInfoSource.h"

class clsSYSINF {
public:
    // Asks the given source, or the platform's own when none is given.
    explicit clsSYSINF(std::unique_ptr<kavrel::sysinfo::SysInfoSource> source = nullptr);
    ~clsSYSINF();
    clsSYSINF(const clsSYSINF &) = delete;
    clsSYSINF &operator=(const clsSYSINF &) = delete;

    // Fills the six fields, letting pending window events run after each query item.
    // Never fails: a field whose query fails keeps its value (empty on the first call);
    // cOsType is always set. May be called again.
    void GatherSysInfo();

    // Gathers on a thread of its own, from now on; the fields stay as they are until the
    // gathering has ended. Once only, and GatherSysInfo is not called after it.
    void StartGathering();
    bool IsGatheringStarted() const { return m_background != nullptr; }
    // Calls `filled` on the window thread once the gathering StartGathering began has
    // filled the fields (soon after this call when it already has). Never after this
    // object is gone.
    void WhenGathered(std::function<void()> filled);

    QString cOsName;    // operating system caption, trimmed
    QString cOsSpName;  // "SP1" .. "SP6", the service pack text as given, or ""
    QString cOsType;    // "64-bit" or "32-bit"
    QString cOsCpu;     // processor name without trademark marks, "@", " CPU" and extra spaces
    QString cOsGpu;     // graphics adapter name without "(r)", not trimmed
    QString cOsMem;     // installed memory in MiB, decimal digits only

private:
    struct Background;
    static bool Is64BitSystem();
    void takeGathered();
    void setFields(const kavrel::sysinfo::SysInfoFields &fields);

    std::unique_ptr<kavrel::sysinfo::SysInfoSource> m_source;
    std::shared_ptr<Background> m_background;
    QObject m_receiver;  // where the gathering thread's news arrives, on the window thread
    std::function<void()> m_filled;
};
