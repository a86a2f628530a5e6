/*
 * Tidies raw system-information strings for display. Service-pack names are shortened, processor
 * names lose trademarks and filler, byte counts become whole mebibytes, and adapter names lose
 * "(r)". Everything rests on one ASCII matcher with optional case-folding, matchesAt, which
 * contains and replaceAll try at each position.
 */
#include "SysInfoCleanup.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace kavrel::sysinfo {

namespace {

char lowerAscii(char c) {
    // Only the ASCII letters A to Z fold; every other byte, including UTF-8 ones, compares as it
    // is.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool matchesAt(std::string_view text, std::size_t at, std::string_view find, bool ignoreCase) {
    if (text.size() - at < find.size()) {
        return false;
    }
    for (std::size_t i = 0; i < find.size(); ++i) {
        const char a = text[at + i];
        const char b = find[i];
        if (ignoreCase ? lowerAscii(a) != lowerAscii(b) : a != b) {
            return false;
        }
    }
    return true;
}

bool contains(std::string_view text, std::string_view find, bool ignoreCase) {
    // An empty find matches at position 0, so contains returns true for it.
    for (std::size_t at = 0; at + find.size() <= text.size(); ++at) {
        if (matchesAt(text, at, find, ignoreCase)) {
            return true;
        }
    }
    return false;
}

struct ServicePack {
    std::string_view phrase;
    std::string_view shortForm;
};

constexpr std::array<ServicePack, 6> kServicePacks{{
    {"service pack 1", "SP1"},
    {"service pack 2", "SP2"},
    {"service pack 3", "SP3"},
    {"service pack 4", "SP4"},
    {"service pack 5", "SP5"},
    {"service pack 6", "SP6"},
}};

struct Replacement {
    std::string_view find;
    std::string_view with;
    bool ignoreCase;
};

// The order matters: pairs of spaces go first, so an even run of spaces joins its
// neighbours, and the last step closes the gaps that the marks left behind.
constexpr std::array<Replacement, 6> kProcessorReplacements{{
    {"  ", "", false},
    {"@", "", false},
    {"(r)", "", true},
    {"(tm)", " ", true},
    {" CPU", "", true},
    {"  ", " ", true},
}};

// Halves go to the even neighbour: 2.5 MiB shows as 2, 3.5 MiB as 4.
double roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    // For negative values the fmod of an odd floor is nonzero too (-3 gives -1), so -2.5 goes to
    // -2, its even neighbour.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        return below + 1.0;
    }
    return below;
}

}  // namespace

std::string trimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string replaceAll(std::string_view text, std::string_view find, std::string_view with,
                       bool ignoreCase) {
    // An empty find would match at every position without advancing, and the loop below would
    // never end.
    if (find.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (matchesAt(text, at, find, ignoreCase)) {
            result += with;
            // Matched text is skipped whole, so matches never overlap and the inserted text is not
            // scanned again.
            at += find.size();
        } else {
            result += text[at];
            ++at;
        }
    }
    return result;
}

std::string servicePackName(std::string_view csdVersion) {
    // Only the first phrase found, in SP1-to-SP6 order, is shortened; "Service Pack 2" becomes
    // "SP2".
    for (const ServicePack &pack : kServicePacks) {
        if (contains(csdVersion, pack.phrase, true)) {
            return trimSpaces(replaceAll(csdVersion, pack.phrase, pack.shortForm, true));
        }
    }
    return trimSpaces(csdVersion);
}

std::string processorName(std::string_view name) {
    // Traced: in "Intel(R) Core(TM) i7 CPU @ 2.80GHz", "@" goes and leaves two spaces, "(R)" goes,
    // "(TM)" becomes a space and " CPU" goes. The last step then halves each doubled space, giving
    // "Intel Core i7 2.80GHz".
    std::string result = trimSpaces(name);
    for (const Replacement &step : kProcessorReplacements) {
        result = replaceAll(result, step.find, step.with, step.ignoreCase);
    }
    return trimSpaces(result);
}

std::optional<std::string> memoryMiB(std::string_view bytes) {
    const std::string text = trimSpaces(bytes);
    double value = 0.0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Empty text, trailing characters, a parse error, infinity and NaN all give no value.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    // Adding zero turns a negative zero into zero, so it prints without a sign.
    const double mib = roundHalfEven(value / 1048576.0) + 0.0;
    // %.0f prints the largest finite double in 309 digits, so 400 characters hold any value; the
    // check still rejects a failed or cut-off print.
    std::array<char, 400> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%.0f", mib);
    if (length <= 0 || static_cast<std::size_t>(length) >= digits.size()) {
        return std::nullopt;
    }
    return std::string(digits.data(), static_cast<std::size_t>(length));
}

std::string adapterName(std::string_view name) {
    // Only "(r)" is removed, in any case; the name is not trimmed.
    return replaceAll(name, "(r)", "", true);
}

}  // namespace kavrel::sysinfo
