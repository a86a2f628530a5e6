// The clean-up rules that turn the query service's raw texts into the description's
// fields. Pure functions on UTF-8 text; "letter case ignored" means ASCII letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrel::sysinfo {

// Removes spaces only from both ends: tabs and line breaks stay.
std::string trimSpaces(std::string_view text);

// Every occurrence of `find`, left to right and without overlap, replaced by `with`.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view with,
                       bool ignoreCase);

// The service pack text in short form: the first of "service pack 1" .. "service pack 6"
// found (letter case ignored) has all its occurrences replaced by "SP1" .. "SP6";
// the result is trimmed.
std::string servicePackName(std::string_view csdVersion);

// The processor name trimmed, cleaned of trademark marks, "@", " CPU" and surplus spaces
// by six replacements in a fixed order, and trimmed again.
std::string processorName(std::string_view name);

// Bytes given as text, in MiB rounded to the nearest whole number (halves to the even
// one), as decimal digits; nullopt when the text is not a number.
std::optional<std::string> memoryMiB(std::string_view bytes);

// The adapter name with every "(r)" removed, letter case ignored; not trimmed.
std::string adapterName(std::string_view name);

}  // namespace kavrel::sysinfo
