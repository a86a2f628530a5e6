// The query source on Windows: WMI over COM, in the namespace and with the impersonation
// level of the moniker "winmgmts:{impersonationLevel=impersonate}!\\.\root\cimv2".
// Property values come back as UTF-8 text; an array value answers its first element.
#pragma once

#include "SysInfoSource.h"

struct IWbemServices;

namespace kavrel::sysinfo {

class WmiSysInfoSource final : public SysInfoSource {
public:
    WmiSysInfoSource() = default;
    ~WmiSysInfoSource() override;
    WmiSysInfoSource(const WmiSysInfoSource &) = delete;
    WmiSysInfoSource &operator=(const WmiSysInfoSource &) = delete;

    // Initialises COM on this thread (if it is not already) and connects to the service.
    bool connect() override;
    // Runs the query with the language "WQL" and flags 0, so the call returns once the
    // whole result is ready.
    std::optional<QueryRows> query(std::string_view wql) override;
    void disconnect() override;

private:
    IWbemServices *services_ = nullptr;
    bool comInitialized_ = false;
};

}  // namespace kavrel::sysinfo
