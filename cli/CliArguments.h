// kavrelcli's command line read into what to do: a conversion with its rules, help, the
// version, or the reason the arguments make no sense.
#pragma once

#include <string>
#include <vector>

#include "FileConversion.h"

namespace kavrel::cli {

struct CliCommand {
    enum class Kind { Convert, Help, Version, Bad } kind = Kind::Bad;
    b64::Direction direction = b64::Direction::Encode;
    std::string input = "-";   // "-" for standard input
    std::string output = "-";  // "-" for standard output
    b64::ConversionRules rules;
    std::string problem;  // for Bad: what is wrong, one sentence
};

// Reads the arguments (program name excluded) as bytes. Options may stand before or after
// the names; "--" ends them. Without a command word (or -d) the command is encode.
CliCommand parseArguments(const std::vector<std::string> &args);

}  // namespace kavrel::cli
