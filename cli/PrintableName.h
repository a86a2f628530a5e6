// A file name as a message can show it on one line and as it is: control characters (C0
// and C1), the controls that turn text around (U+202E and its kin), line and paragraph
// separators, and bytes that are not UTF-8 become \xHH; a backslash becomes \\.
#pragma once

#include <string>

namespace kavrel::cli {

std::string printable(const std::string &name);

}  // namespace kavrel::cli
