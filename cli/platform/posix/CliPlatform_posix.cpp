#include "CliPlatform.h"

namespace kavrel::cli {

std::vector<std::string> programArguments(int argc, char *argv[]) {
    // The names exactly as given: bytes, whatever the locale makes of them.
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::filesystem::path argumentPath(const std::string &argument) {
    return std::filesystem::path(argument);
}

bool backslashSeparatesFolders() {
    return false;
}

const char *inPlaceOutputsHelp() {
    return "A device, a pipe or a descriptor (/dev/stdout, /dev/fd/N)\n"
           "gets the bytes as they come, where the descriptor points.\n";
}

void prepareConsoleStreams() {
    // A terminal takes the bytes as they are.
}

}  // namespace kavrel::cli
