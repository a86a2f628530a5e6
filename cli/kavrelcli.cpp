// kavrelcli: converts one file to or from Base64 with the program's engine.
#include <iostream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "FileEndpoints.h"
#include "platform/CliPlatform.h"

int main(int argc, char *argv[]) {
    // Before anything is opened: a file must never take the number of a closed standard
    // stream and receive what was meant for it.
    kavrel::b64::guardStandardDescriptors();
    const std::vector<std::string> args = kavrel::cli::programArguments(argc, argv);
    kavrel::cli::prepareConsoleStreams();
    kavrel::b64::removeTemporaryOnTermination();
    return kavrel::cli::run(args, std::cout, std::cerr);
}
