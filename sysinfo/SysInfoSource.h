// Where the machine description comes from: a query service that answers the four WQL
// queries of GatherSysInfo with rows of properties, the way WMI does on Windows. Plain
// C++, so the WMI source cross-builds with mingw-w64 and tests can answer with canned rows.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::sysinfo {

// A property's value as text (UTF-8); nullopt when the property has no value (null).
using PropertyValue = std::optional<std::string>;

// One returned item: property name -> value. A property missing from the row counts as
// one without a value.
using QueryRow = std::map<std::string, PropertyValue, std::less<>>;

using QueryRows = std::vector<QueryRow>;

inline constexpr std::string_view kOsQuery =
    "SELECT Caption, CSDVersion FROM Win32_OperatingSystem";
inline constexpr std::string_view kProcessorQuery = "SELECT Name FROM Win32_Processor";
inline constexpr std::string_view kMemoryQuery =
    "SELECT TotalPhysicalMemory FROM Win32_ComputerSystem";
inline constexpr std::string_view kVideoQuery = "SELECT Name FROM Win32_VideoController";

class SysInfoSource {
public:
    virtual ~SysInfoSource() = default;

    // Opens the connection the queries run on; false when the service cannot be reached.
    virtual bool connect() = 0;

    // Runs one WQL query to completion and answers its items in order, or nullopt when
    // the query fails. Only called between connect() and disconnect().
    virtual std::optional<QueryRows> query(std::string_view wql) = 0;

    // Releases the connection and everything the queries held.
    virtual void disconnect() = 0;
};

// The property's value in the row, or nullopt when it is missing or null.
inline PropertyValue propertyOf(const QueryRow &row, std::string_view name) {
    const auto found = row.find(name);
    return found == row.end() ? std::nullopt : found->second;
}

}  // namespace kavrel::sysinfo
