// What kavrelcli does as its system does it: where its arguments come from and how they
// name files, how a message shows a name, what its help says of outputs written in place,
// and how it writes text to a console.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavrel::cli {

// The arguments after the program's name: the bytes given on POSIX; on Windows the wide
// command line in UTF-8, so that no name is lost to the code page.
std::vector<std::string> programArguments(int argc, char *argv[]);

// The file an argument names.
std::filesystem::path argumentPath(const std::string &argument);

// True where a backslash separates folders (Windows): names then show it as it is.
bool backslashSeparatesFolders();

// The help's sentences on outputs that are written in place, with this system's examples.
const char *inPlaceOutputsHelp();

// Sets the standard streams up so that text reaches a console in its own encoding.
void prepareConsoleStreams();

}  // namespace kavrel::cli
