// A name (of a file, of an attribute) as a message can show it on one line and as it is:
// control characters (C0 and C1), the controls that turn text around (U+202E and its
// kin), line and paragraph separators, and bytes that are not UTF-8 become \xHH. A
// backslash becomes \\, so that every escape reads one way, except where it separates
// folders (Windows): there it is shown as the user typed it.
#pragma once

#include <string>

namespace kavrel::b64 {

std::string printable(const std::string &name, bool backslashAsIs = false);

}  // namespace kavrel::b64
