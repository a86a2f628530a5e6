// kavrelcli: converts one file to or from Base64 with the program's engine.
#include <QString>
#include <QStringList>
#include <iostream>

#include "CliCommand.h"

int main(int argc, char *argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    return kavrel::cli::run(args, std::cout, std::cerr);
}
