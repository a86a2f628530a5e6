// The command line of kavrelcli: encode or decode one file, or standard input, into
// another, or standard output.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kavrel::cli {

// Runs the command given by args (program name excluded), each argument the bytes the
// program was given, and returns the exit status: 0 when the output was written (or help
// and version were shown), 1 when the conversion failed or the help could not be written
// (with one line on err naming what failed and why), 2 for bad arguments (the problem and
// the usage on err).
int run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace kavrel::cli
