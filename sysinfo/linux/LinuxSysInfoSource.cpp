/*
 * Answers the four query texts on Linux by reading files under a root directory: os-release for
 * the caption, /proc/cpuinfo for processor names and /proc/meminfo for memory. For graphics it
 * uses sysfs PCI display devices named through pci.ids, or DRM or framebuffer names when there is
 * no PCI display. query matches the text and hands it to one reader per query, and each reader
 * builds rows with the property names the gatherer asks for. A null value stands where Linux has
 * nothing to give or a parse found nothing. The parsing lives in free functions that take plain
 * text.
 */
#include "LinuxSysInfoSource.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>

#include "PlatformSource.h"

namespace kavrel::sysinfo {

namespace fs = std::filesystem;

namespace {

// Carriage return is among these, so lines ending in "\r\n" lose it when trimmed.
constexpr std::string_view kWhitespace = " \t\r\n";

// Returns a view into the same text, valid only while that text lives; "  a b \n" gives "a b", and
// empty or all-whitespace input gives an empty view.
std::string_view trimWhitespace(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// Calls `line` for each line of the text, without its line break.
template <typename Line>
void forEachLine(std::string_view text, Line line) {
    // "a\nb" gives "a" then "b", "a\n" gives only "a", and "" gives nothing; a "\r" before the
    // break stays for the caller to trim.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        line(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

// Binary mode hands the bytes back unchanged; a file that cannot be opened gives nullopt, while an
// empty one gives an empty string.
std::optional<std::string> readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // /proc files report a size of zero, so read until the end rather than by size.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

// A regular file mapped into memory, read-only, its pages entered in one call: the 1.3 MB
// of pci.ids, read into a growing string, took some 17 ms of every start here on a
// machine with a graphics card (0.6 ms mapped), where a few hundred lines are looked at.
class MappedFile {
public:
    // The descriptor is closed once the mapping is made; the mapping stays valid without it and is
    // released in the destructor.
    explicit MappedFile(const fs::path &path) {
        // Not blocking: a FIFO or device in the file's place must not hold up the start.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            return;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            found_ = true;
            size_ = static_cast<std::size_t>(info.st_size);
            // A zero-size regular file counts as found with an empty text; mmap is not called for
            // it, since a zero-length mapping is refused.
            if (size_ > 0) {
                void *data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
                // A failed mapping counts as not found, so the caller goes on to its next path.
                if (data == MAP_FAILED) {
                    found_ = false;
                    size_ = 0;
                } else {
                    data_ = data;
                }
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_ != nullptr) {
            ::munmap(data_, size_);
        }
    }
    // Copying is deleted because two owners would each unmap the same pages.
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // False when there is no regular file there, or it cannot be mapped.
    bool found() const { return found_; }
    // The view points into the mapping and is valid only while this object lives.
    std::string_view text() const {
        return data_ == nullptr ? std::string_view()
                                : std::string_view(static_cast<const char *>(data_), size_);
    }

private:
    bool found_ = false;
    void *data_ = nullptr;
    std::size_t size_ = 0;
};

// The paths are relative and joined to root; the first one that opens wins, even when its file is
// empty.
std::optional<std::string> readFirstFile(const fs::path &root,
                                         std::initializer_list<std::string_view> paths) {
    for (const std::string_view path : paths) {
        if (std::optional<std::string> text = readFile(root / path)) {
            return text;
        }
    }
    return std::nullopt;
}

// The value of an os-release assignment, or nullopt when its quotes do not close.
std::optional<std::string> unquoteOsReleaseValue(std::string_view value) {
    // An unquoted value is only trimmed: "Foo Bar " gives "Foo Bar".
    if (value.empty() || (value.front() != '"' && value.front() != '\'')) {
        return std::string(trimWhitespace(value));
    }
    // A quoted value is the text up to the first matching quote, and anything after it is dropped;
    // single quotes escape nothing, so 'a\b' gives a\b.
    const char quote = value.front();
    std::string result;
    for (std::size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == quote) {
            return result;
        }
        // Inside double quotes a backslash escapes ", \, $ and ` as in a shell; before
        // anything else it stays.
        if (quote == '"' && c == '\\' && i + 1 < value.size() &&
            std::string_view("\"\\$`").find(value[i + 1]) != std::string_view::npos) {
            // Skips the backslash so the escaped character is the one appended: "A \"B\"" gives A
            // "B".
            ++i;
        }
        result += value[i];
    }
    // The quote never closed, so parseOsRelease leaves this key out.
    return std::nullopt;
}

std::optional<std::uint16_t> parseId16(std::string_view text) {
    // parseSysfsHex accepts up to 32 bits, so values above 0xffff are refused here rather than cut
    // down.
    const std::optional<std::uint32_t> id = parseSysfsHex(text);
    if (!id || *id > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*id);
}

// A pci.ids entry line "1234  Name": the id and the name.
std::optional<std::pair<std::uint16_t, std::string_view>> parsePciIdsEntry(std::string_view line) {
    // Needs four characters, a space or tab, and at least one more character: "ab12  X" gives
    // 0xab12 and "X".
    if (line.size() < 6 || (line[4] != ' ' && line[4] != '\t')) {
        return std::nullopt;
    }
    std::uint16_t id = 0;
    const char *end = line.data() + 4;
    // Base 16 reads upper- and lower-case digits alike; stop must reach the separator, so all four
    // characters have to be digits.
    const auto [stop, error] = std::from_chars(line.data(), end, id, 16);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return std::pair{id, trimWhitespace(line.substr(4))};
}

// Lower case, zero-padded to four digits: 0x3a gives "003a"; a 16-bit value never needs more than
// four, so eight characters of buffer suffice.
std::string hex4(std::uint16_t id) {
    std::array<char, 8> digits{};
    std::snprintf(digits.data(), digits.size(), "%04x", static_cast<unsigned>(id));
    return digits.data();
}

// pci.ids from the vendor's line on, found by searching for the line's start (the id in
// four lower-case digits at the margin) instead of parsing the megabyte of lines before
// it; the whole text when no such line is there (written otherwise, or no vendor).
std::string_view fromVendorLine(std::string_view text, std::uint16_t vendorId) {
    const std::string id = hex4(vendorId);
    const std::string lineStart = '\n' + id;
    // Offset 0 is tried first, since the text's first line has no break before it; after that only
    // hits of "\n" plus the id are tried, with at moved past the break onto the line's start.
    for (std::size_t at = 0; at != std::string_view::npos;) {
        // The parse check turns away a line that only starts with the same four characters but has
        // no space or tab after them.
        if (text.substr(at).starts_with(id) && parsePciIdsEntry(text.substr(at, 6))) {
            return text.substr(at);
        }
        at = text.find(lineStart, at);
        if (at != std::string_view::npos) {
            ++at;
        }
    }
    return text;
}

}  // namespace

// A later duplicate key replaces an earlier one. Comment lines, lines without "=", lines that
// start with "=" and values whose quotes do not close are all skipped. ID=x gives key "ID" with
// value "x".
std::map<std::string, std::string> parseOsRelease(std::string_view text) {
    std::map<std::string, std::string> values;
    forEachLine(text, [&values](std::string_view line) {
        line = trimWhitespace(line);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == 0 ||
            equals == std::string_view::npos) {
            return;
        }
        if (std::optional<std::string> value = unquoteOsReleaseValue(line.substr(equals + 1))) {
            values[std::string(line.substr(0, equals))] = std::move(*value);
        }
    });
    return values;
}

// PRETTY_NAME="" with NAME=Foo gives "Foo"; with neither key set to a non-empty value, the answer
// is "Linux".
std::string osCaption(const std::map<std::string, std::string> &osRelease) {
    for (const char *key : {"PRETTY_NAME", "NAME"}) {
        const auto found = osRelease.find(key);
        if (found != osRelease.end() && !found->second.empty()) {
            return found->second;
        }
    }
    return "Linux";
}

// Gives one entry per block of lines between blank lines. A block with none of the three keys
// gives nullopt, which becomes a row with a null Name that the gatherer skips.
std::vector<std::optional<std::string>> parseCpuInfo(std::string_view text) {
    std::vector<std::optional<std::string>> names;
    // Holds views into text, which outlives it; emplace keeps the first value of a key repeated
    // within a block.
    std::map<std::string_view, std::string_view> block;
    const auto endBlock = [&names, &block] {
        if (block.empty()) {
            return;
        }
        std::optional<std::string> name;
        // Keys are matched with their letter case, so a line keyed "processor" does not count as
        // "Processor".
        for (const std::string_view key : {"model name", "Processor", "cpu"}) {
            const auto found = block.find(key);
            if (found != block.end()) {
                name = std::string(found->second);
                break;
            }
        }
        names.push_back(std::move(name));
        block.clear();
    };
    forEachLine(text, [&block, &endBlock](std::string_view line) {
        if (trimWhitespace(line).empty()) {
            endBlock();
            return;
        }
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            // Keys are padded with tabs up to the colon.
            block.emplace(trimWhitespace(line.substr(0, colon)),
                          trimWhitespace(line.substr(colon + 1)));
        }
    });
    // Ends the last block when the text does not finish with a blank line; several blank lines in
    // a row add nothing, because an empty block is skipped.
    endBlock();
    return names;
}

// The first MemTotal line that parses wins, and later ones are ignored. "MemTotal:       16314208
// kB" gives 16705748992. A number without a unit is taken as bytes. Any other unit, or a kB amount
// whose product would pass 2^64-1, leaves that line unused.
std::optional<std::uint64_t> parseMemInfo(std::string_view text) {
    std::optional<std::uint64_t> bytes;
    forEachLine(text, [&bytes](std::string_view line) {
        constexpr std::string_view key = "MemTotal:";
        if (bytes || !line.starts_with(key)) {
            return;
        }
        const std::string_view rest = trimWhitespace(line.substr(key.size()));
        std::uint64_t amount = 0;
        const auto [stop, error] = std::from_chars(rest.data(), rest.data() + rest.size(), amount);
        if (error != std::errc() || stop == rest.data()) {
            return;
        }
        const std::string_view unit =
            trimWhitespace(rest.substr(static_cast<std::size_t>(stop - rest.data())));
        if (unit.empty()) {
            bytes = amount;
        } else if (unit == "kB" && amount <= std::numeric_limits<std::uint64_t>::max() / 1024) {
            // The kernel's "kB" is 1024 bytes.
            bytes = amount * 1024;
        }
    });
    return bytes;
}

// "0x030000\n" gives 0x30000. Nothing after the prefix, a non-hex character or a value beyond 32
// bits gives nullopt.
std::optional<std::uint32_t> parseSysfsHex(std::string_view text) {
    text = trimWhitespace(text);
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    std::uint32_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads on from the vendor's line: lines at the margin are vendors, one-tab lines are that
// vendor's devices, and two-tab lines are subsystems. Given "abcd  Some Vendor" followed by
// "\t0001  Chip" and the ids 0xabcd and 0x0001, it gives vendor "Some Vendor" and device "Chip".
// An unknown vendor leaves both names empty.
PciIdNames parsePciIds(std::string_view text, std::uint16_t vendorId, std::uint16_t deviceId) {
    text = fromVendorLine(text, vendorId);
    PciIdNames names;
    bool inVendor = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The rest of the text moves past the line before it is examined, so every continue and
        // break below already stands on the next line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() != '\t') {
            // A line at the margin starts the next vendor (or the class list at the end).
            if (inVendor) {
                break;
            }
            const auto entry = parsePciIdsEntry(line);
            if (entry && entry->first == vendorId) {
                names.vendor = std::string(entry->second);
                inVendor = true;
            }
            continue;
        }
        // Subsystem lines carry two tabs.
        if (!inVendor || line.starts_with("\t\t")) {
            continue;
        }
        // Dropping the tab puts the id at the start, where parsePciIdsEntry expects it.
        const auto entry = parsePciIdsEntry(line.substr(1));
        if (entry && entry->first == deviceId) {
            names.device = std::string(entry->second);
            break;
        }
    }
    return names;
}

// "Some Maker [SMK/Other]" gives "SMK". The last '[' and last ']' are used, and only when the
// brackets hold something.
std::string shortVendorName(std::string_view vendor) {
    // "Advanced Micro Devices, Inc. [AMD/ATI]": the short name in brackets, its first part.
    const std::size_t open = vendor.rfind('[');
    const std::size_t close = vendor.rfind(']');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open + 1) {
        const std::string_view inside = vendor.substr(open + 1, close - open - 1);
        return std::string(trimWhitespace(inside.substr(0, inside.find('/'))));
    }
    // "NVIDIA Corporation", "Red Hat, Inc.": the name without the company's legal form.
    static constexpr std::string_view kForms[] = {
        " Corporation", " Corp.",    " Corp", " Incorporated", " Inc.",    " Inc",  " Co., Ltd.",
        " Co. Ltd.",    " Co., Ltd", " Ltd.", " Ltd",          " Limited", " GmbH", " AG",
        " S.A.",        " LLC",      " B.V.", " Oy",           " AB"};
    // Repeats until a whole pass removes nothing, so stacked forms all go: "Foo Corp. Ltd." loses
    // " Ltd." in the first pass and " Corp." in the second, giving "Foo". "Foo Bar, Inc." gives
    // "Foo Bar", since trailing commas and spaces go with each form.
    bool trimmed = true;
    while (trimmed) {
        trimmed = false;
        for (const std::string_view form : kForms) {
            // The size must be strictly greater, so a name that equals a form is not stripped to
            // nothing by it.
            if (vendor.size() > form.size() && vendor.ends_with(form)) {
                vendor.remove_suffix(form.size());
                while (!vendor.empty() && (vendor.back() == ',' || vendor.back() == ' ')) {
                    vendor.remove_suffix(1);
                }
                trimmed = true;
            }
        }
    }
    return std::string(vendor);
}

// "Chip 7 [Turbo 9]" gives "Turbo 9"; unlike shortVendorName, the text after a '/' stays.
std::string marketingName(std::string_view device) {
    // "Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]": the name it is sold under, in brackets.
    const std::size_t open = device.rfind('[');
    const std::size_t close = device.rfind(']');
    // The bracket body must be non-empty and come after '[': "Chip []" is returned whole.
    if (open != std::string_view::npos && close != std::string_view::npos && close > open + 1) {
        return std::string(trimWhitespace(device.substr(open + 1, close - open - 1)));
    }
    return std::string(device);
}

// With no vendor it gives "Device abcd:0001", and with only a vendor "Some Vendor Device 0001".
// With vendor "Some Vendor Ltd." and device "X [Turbo 9]" it gives "Some Vendor Turbo 9". Device
// "X [Some Vendor Turbo 9]" gives the same, without the vendor twice.
std::string pciDeviceName(const PciIdNames &names, std::uint16_t vendorId, std::uint16_t deviceId) {
    if (!names.vendor) {
        return "Device " + hex4(vendorId) + ":" + hex4(deviceId);
    }
    const std::string vendor = shortVendorName(*names.vendor);
    if (!names.device) {
        return vendor + " Device " + hex4(deviceId);
    }
    const std::string device = marketingName(*names.device);
    // "NVIDIA" and "NVIDIA GeForce ..." need the vendor once.
    return device.starts_with(vendor + " ") ? device : vendor + " " + device;
}

// The first "DRIVER=" line with something after the "=" gives the driver, trimmed: "DRIVER=abc\n"
// gives "abc".
std::optional<std::string> parseUeventDriver(std::string_view text) {
    std::optional<std::string> driver;
    forEachLine(text, [&driver](std::string_view line) {
        constexpr std::string_view key = "DRIVER=";
        if (!driver && line.starts_with(key) && line.size() > key.size()) {
            driver = std::string(trimWhitespace(line.substr(key.size())));
        }
    });
    return driver;
}

LinuxSysInfoSource::LinuxSysInfoSource(fs::path root) : root_(std::move(root)) {}

// The error_code overload keeps a missing or unreadable root from throwing; false makes the
// gatherer skip every query.
bool LinuxSysInfoSource::connect() {
    std::error_code error;
    return fs::is_directory(root_, error);
}

// Compares exactly against the four constants, so any other text, even one differing only in
// spacing, fails with nullopt.
std::optional<QueryRows> LinuxSysInfoSource::query(std::string_view wql) {
    if (wql == kOsQuery) {
        return operatingSystem();
    }
    if (wql == kProcessorQuery) {
        return processors();
    }
    if (wql == kMemoryQuery) {
        return memory();
    }
    if (wql == kVideoQuery) {
        return videoControllers();
    }
    return std::nullopt;
}

// The etc copy is tried first, then the usr/lib one. The first readable file is parsed even if it
// has no name keys, and then the caption is "Linux".
std::optional<QueryRows> LinuxSysInfoSource::operatingSystem() const {
    const std::optional<std::string> text =
        readFirstFile(root_, {"etc/os-release", "usr/lib/os-release"});
    if (!text) {
        return std::nullopt;
    }
    // Linux has no service packs.
    return QueryRows{{{"Caption", osCaption(parseOsRelease(*text))}, {"CSDVersion", std::nullopt}}};
}

// One row per cpuinfo block in file order, so the gatherer ends with the last block's name.
std::optional<QueryRows> LinuxSysInfoSource::processors() const {
    const std::optional<std::string> text = readFile(root_ / "proc/cpuinfo");
    if (!text) {
        return std::nullopt;
    }
    QueryRows rows;
    for (std::optional<std::string> &name : parseCpuInfo(*text)) {
        rows.push_back({{"Name", std::move(name)}});
    }
    return rows;
}

// A readable file with no usable MemTotal line still gives one row, with a null value, which
// leaves the memory field unchanged. The value is bytes as decimal text, the form memoryMiB reads.
std::optional<QueryRows> LinuxSysInfoSource::memory() const {
    const std::optional<std::string> text = readFile(root_ / "proc/meminfo");
    if (!text) {
        return std::nullopt;
    }
    PropertyValue bytes;
    if (const std::optional<std::uint64_t> total = parseMemInfo(*text)) {
        bytes = std::to_string(*total);
    }
    return QueryRows{{{"TotalPhysicalMemory", std::move(bytes)}}};
}

std::optional<QueryRows> LinuxSysInfoSource::videoControllers() const {
    struct PciId {
        std::uint16_t vendor;
        std::uint16_t device;
    };
    std::vector<fs::path> devices;
    std::error_code error;
    // An error while listing ends the walk but keeps the entries read so far.
    for (fs::directory_iterator entry(root_ / "sys/bus/pci/devices", error), end;
         !error && entry != end; entry.increment(error)) {
        devices.push_back(entry->path());
    }
    // The kernel lists devices in bus order; directory order is not guaranteed.
    std::sort(devices.begin(), devices.end());

    std::vector<PciId> displays;
    for (const fs::path &device : devices) {
        const std::optional<std::string> classText = readFile(device / "class");
        const std::optional<std::uint32_t> classCode =
            classText ? parseSysfsHex(*classText) : std::nullopt;
        // Base class 0x03 is "display controller": VGA, XGA, 3D and others.
        if (!classCode || (*classCode >> 16) != 0x03) {
            continue;
        }
        const std::optional<std::string> vendorText = readFile(device / "vendor");
        const std::optional<std::string> deviceText = readFile(device / "device");
        const std::optional<std::uint16_t> vendorId =
            vendorText ? parseId16(*vendorText) : std::nullopt;
        const std::optional<std::uint16_t> deviceId =
            deviceText ? parseId16(*deviceText) : std::nullopt;
        // A display whose vendor or device file is missing or unreadable as an id is left out.
        if (vendorId && deviceId) {
            displays.push_back({*vendorId, *deviceId});
        }
    }

    QueryRows rows;
    // Without a PCI display the fallback's rows are returned; they may be empty but are never
    // nullopt.
    if (displays.empty()) {
        return displaysWithoutPci();
    }
    // Each path is emplaced in turn, so after the loop mapped holds the last attempt. When neither
    // file is found its text is empty, and every name falls back to the hex form.
    std::optional<MappedFile> mapped;
    for (const char *path : {"usr/share/misc/pci.ids", "usr/share/hwdata/pci.ids"}) {
        if (mapped.emplace(root_ / path); mapped->found()) {
            break;
        }
    }
    const std::string_view ids = mapped->text();
    // The mapped list is searched once per display, in the sorted path order.
    for (const PciId &id : displays) {
        rows.push_back({{"Name", pciDeviceName(parsePciIds(ids, id.vendor, id.device), id.vendor,
                                               id.device)}});
    }
    return rows;
}

// What drives the screen when no PCI display controller does (a virtual machine with a
// virtio or firmware framebuffer): the DRM drivers' names, else the framebuffers'.
QueryRows LinuxSysInfoSource::displaysWithoutPci() const {
    QueryRows rows;
    // Lists a folder under root in sorted order, maps each entry through nameOf and keeps the
    // first of any repeated name, so two cards on one driver give one row.
    const auto namesIn = [this](const char *folder, const auto &nameOf) {
        std::vector<fs::path> entries;
        std::error_code error;
        for (fs::directory_iterator entry(root_ / folder, error), end; !error && entry != end;
             entry.increment(error)) {
            entries.push_back(entry->path());
        }
        std::sort(entries.begin(), entries.end());
        std::vector<std::string> names;
        for (const fs::path &entry : entries) {
            if (std::optional<std::string> name = nameOf(entry);
                name && std::find(names.begin(), names.end(), *name) == names.end()) {
                names.push_back(std::move(*name));
            }
        }
        return names;
    };
    // card0, card1: a connector such as card0-HDMI-A-1 is no device of its own.
    std::vector<std::string> names =
        namesIn("sys/class/drm", [](const fs::path &entry) -> std::optional<std::string> {
            const std::string name = entry.filename().string();
            if (!name.starts_with("card") || name.find('-') != std::string::npos) {
                return std::nullopt;
            }
            // The driver is read from the card's device/uevent file; a card without one, or
            // without a DRIVER line, adds no name.
            const std::optional<std::string> uevent = readFile(entry / "device/uevent");
            return uevent ? parseUeventDriver(*uevent) : std::nullopt;
        });
    // Framebuffer names are read only when no DRM card gave a driver.
    if (names.empty()) {
        names = namesIn("sys/class/graphics", [](const fs::path &entry) {
            std::optional<std::string> name = readFile(entry / "name");
            if (name) {
                name = std::string(trimWhitespace(*name));
            }
            // A missing, blank or whitespace-only name counts as none.
            return name && !name->empty() ? name : std::nullopt;
        });
    }
    // With no names the rows stay empty, so the gatherer keeps the graphics field as it was.
    for (std::string &name : names) {
        rows.push_back({{"Name", std::move(name)}});
    }
    return rows;
}

// A root of "/" makes relative paths such as "proc/cpuinfo" name the running system's files; any
// other root is read with the same layout beneath it.
std::unique_ptr<SysInfoSource> makePlatformSource() {
    return std::make_unique<LinuxSysInfoSource>("/");
}

}  // namespace kavrel::sysinfo
