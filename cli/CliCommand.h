// The command line of kavrelcli: encode or decode one file into another.
#pragma once

#include <QStringList>
#include <iosfwd>

namespace kavrel::cli {

// Runs the command given by args (program name excluded) and returns the exit status:
// 0 when the output was written (or help and version were shown), 1 when the conversion
// failed (with one line on err naming what failed), 2 for bad arguments (usage on err).
int run(const QStringList &args, std::ostream &out, std::ostream &err);

}  // namespace kavrel::cli
