/*
 * Fills SysInfoFields from a SysInfoSource. After connecting, it runs the operating system,
 * processor, memory and video queries in that order, each through forEachItem. Their callbacks
 * overwrite their field for each item whose property has a value, so the last such item counts.
 * The text clean-up is left to the SysInfoCleanup functions, and the OS type comes from the
 * caller's flag rather than from any query.
 */
#include "SysInfoGatherer.h"

#include <optional>
#include <string_view>
#include <utility>

#include "SysInfoCleanup.h"

namespace kavrel::sysinfo {

namespace {

// Runs one query and hands each item to `take`, then lets pending events run. A failed
// query takes nothing.
template <typename Take>
void forEachItem(SysInfoSource &source, std::string_view wql,
                 const std::function<void()> &processPendingEvents, Take take) {
    // A failed query gives nullopt and nothing is taken; an empty row list also takes nothing and
    // lets no events run.
    const std::optional<QueryRows> rows = source.query(wql);
    if (!rows) {
        return;
    }
    for (const QueryRow &row : *rows) {
        take(row);
        // An empty std::function is skipped, so a caller may pass one that does nothing or none at
        // all.
        if (processPendingEvents) {
            processPendingEvents();
        }
    }
}

}  // namespace

void gatherSysInfo(SysInfoSource &source, bool is64BitSystem, SysInfoFields &fields,
                   const std::function<void()> &processPendingEvents) {
    const bool connected = source.connect();
    if (connected) {
        forEachItem(source, kOsQuery, processPendingEvents, [&fields](const QueryRow &row) {
            if (const PropertyValue caption = propertyOf(row, "Caption")) {
                fields.osName = trimSpaces(*caption);
            }
            if (const PropertyValue csdVersion = propertyOf(row, "CSDVersion")) {
                fields.osSpName = servicePackName(*csdVersion);
            }
        });
    }

    // Set after the first query but before the early return, so it is filled even when the source
    // cannot be reached.
    fields.osType = is64BitSystem ? "64-bit" : "32-bit";

    if (!connected) {
        return;
    }
    forEachItem(source, kProcessorQuery, processPendingEvents, [&fields](const QueryRow &row) {
        if (const PropertyValue name = propertyOf(row, "Name")) {
            fields.osCpu = processorName(*name);
        }
    });
    forEachItem(source, kMemoryQuery, processPendingEvents, [&fields](const QueryRow &row) {
        if (const PropertyValue bytes = propertyOf(row, "TotalPhysicalMemory")) {
            // A text that memoryMiB cannot read as a number leaves osMem as it was.
            if (std::optional<std::string> mib = memoryMiB(*bytes)) {
                fields.osMem = std::move(*mib);
            }
        }
    });
    forEachItem(source, kVideoQuery, processPendingEvents, [&fields](const QueryRow &row) {
        if (const PropertyValue name = propertyOf(row, "Name")) {
            fields.osGpu = adapterName(*name);
        }
    });
    // Reached only after a successful connect, so disconnect is never called for a connection that
    // was not opened.
    source.disconnect();
}

}  // namespace kavrel::sysinfo
