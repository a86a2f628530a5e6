// What Windows tells a starting process about itself, in plain C++ without Qt, so that it
// cross-builds and is tested under Wine: the text after the program's name on the raw
// command line, the executable's name and path, and the user's temporary folder.
#pragma once

#include <string>
#include <string_view>

namespace kavrel::platform::win {

// The raw command line after the program's name and the blanks (spaces, tabs) that follow
// it. The name runs up to the next quote when it starts with one, else up to the first
// blank: the way Windows itself finds the program's name.
std::wstring textAfterProgramName(std::wstring_view commandLine);

// This process's own: the text after the program's name on its raw command line.
std::wstring ownArgumentText();

// The executable's name as the program's full path needs it: the file name of path (either
// separator) without its last suffix, then ".exe", whatever case the suffix has on disk.
std::wstring executableNameOf(std::wstring_view path);

// The running executable's full path; "" when Windows cannot say.
std::wstring runningExecutablePath();

// The current user's temporary folder without a trailing separator (a drive's root keeps
// its own); "" when there is no such folder.
std::wstring userTemporaryFolder();

}  // namespace kavrel::platform::win
