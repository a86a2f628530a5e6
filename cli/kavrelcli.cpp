// kavrelcli: converts one file to or from Base64 with the program's engine.
#include <iostream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "FileEndpoints.h"

int main(int argc, char *argv[]) {
    // The names exactly as given: bytes, whatever the locale makes of them.
    const std::vector<std::string> args(argv + 1, argv + argc);
    kavrel::b64::removeTemporaryOnTermination();
    return kavrel::cli::run(args, std::cout, std::cerr);
}
