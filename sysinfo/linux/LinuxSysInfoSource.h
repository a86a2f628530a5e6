// The query source on Linux. It answers the four queries from files under a root folder
// ("/" for the running system, a fixture tree in tests):
//   operating system  etc/os-release (or usr/lib/os-release): PRETTY_NAME; no service pack
//   processor         proc/cpuinfo: one item per processor with its model name
//   memory            proc/meminfo: MemTotal in bytes
//   video controller  sys/bus/pci/devices/*: display-class devices (0x03xxxx), named
//                     through the pci.ids database (usr/share/misc or usr/share/hwdata);
//                     without any, the DRM drivers (sys/class/drm/card*/device/uevent)
//                     or the framebuffers (sys/class/graphics/fb*/name)
// The parsers take text, so they are tested on canned text; one thin function reads
// each file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SysInfoSource.h"

namespace kavrel::sysinfo {

class LinuxSysInfoSource final : public SysInfoSource {
public:
    explicit LinuxSysInfoSource(std::filesystem::path root);

    // False when the root folder does not exist: nothing can answer.
    bool connect() override;
    std::optional<QueryRows> query(std::string_view wql) override;
    void disconnect() override {}

private:
    std::optional<QueryRows> operatingSystem() const;
    std::optional<QueryRows> processors() const;
    std::optional<QueryRows> memory() const;
    std::optional<QueryRows> videoControllers() const;
    QueryRows displaysWithoutPci() const;

    std::filesystem::path root_;
};

// The assignments of an os-release file, values unquoted ("..." with backslash escapes,
// '...' literal, or bare). Comments and malformed lines are skipped.
std::map<std::string, std::string> parseOsRelease(std::string_view text);

// The caption: PRETTY_NAME, else NAME, else "Linux" (the file's own default).
std::string osCaption(const std::map<std::string, std::string> &osRelease);

// One entry per processor block, in order: its model name ("model name", or "Processor"
// or "cpu" on machines that name it so), nullopt for a block without one.
std::vector<std::optional<std::string>> parseCpuInfo(std::string_view text);

// MemTotal in bytes; nullopt when missing or unreadable.
std::optional<std::uint64_t> parseMemInfo(std::string_view text);

// A sysfs id file such as "0x030000\n"; nullopt unless it is hexadecimal.
std::optional<std::uint32_t> parseSysfsHex(std::string_view text);

struct PciIdNames {
    std::optional<std::string> vendor;
    std::optional<std::string> device;
};

// The vendor and device names that the pci.ids text gives for the pair of ids.
PciIdNames parsePciIds(std::string_view text, std::uint16_t vendorId, std::uint16_t deviceId);

// The vendor as users call it: the bracketed short name ("AMD" from "Advanced Micro
// Devices, Inc. [AMD/ATI]"), else the name without its legal form ("NVIDIA").
std::string shortVendorName(std::string_view vendor);

// The device as it is sold: the bracketed name ("Radeon RX 6800/6800 XT / 6900 XT" from
// "Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]"), else the whole name.
std::string marketingName(std::string_view device);

// "Vendor Device" in those short forms ("AMD Radeon RX 6800/6800 XT / 6900 XT"); what the
// database lacks is shown as the id ("NVIDIA Device 1234", or "Device 10de:1234" with no
// vendor name either).
std::string pciDeviceName(const PciIdNames &names, std::uint16_t vendorId, std::uint16_t deviceId);

// The driver a device's uevent file names (DRIVER=virtio_gpu); nullopt without one.
std::optional<std::string> parseUeventDriver(std::string_view text);

}  // namespace kavrel::sysinfo
