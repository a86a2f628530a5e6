// kavrelcli: converts one file to or from Base64 with the program's engine.
#include <iostream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "FileEndpoints.h"

int main(int argc, char *argv[]) {
    // Before anything is opened: a file must never take the number of a closed standard
    // stream and receive what was meant for it.
    kavrel::b64::guardStandardDescriptors();
    // The names exactly as given: bytes, whatever the locale makes of them.
    const std::vector<std::string> args(argv + 1, argv + argc);
    kavrel::b64::removeTemporaryOnTermination();
    return kavrel::cli::run(args, std::cout, std::cerr);
}
