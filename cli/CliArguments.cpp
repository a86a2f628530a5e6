#include "CliArguments.h"

#include <cstdint>
#include <optional>

namespace kavrel::cli {
namespace {

using b64::Direction;

// The longest line -w takes: longer is one line for any real input anyway.
constexpr std::size_t kLongestWrap = 1u << 30;

std::optional<std::size_t> lineLength(const std::string &text) {
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::uint64_t value = std::stoull(text);
    if (value > kLongestWrap) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(value);
}

CliCommand bad(std::string problem) {
    CliCommand command;
    command.kind = CliCommand::Kind::Bad;
    command.problem = std::move(problem);
    return command;
}

}  // namespace

CliCommand parseArguments(const std::vector<std::string> &args) {
    CliCommand command;
    std::optional<Direction> direction;
    std::vector<std::string> names;
    // Options that apply to one direction only, checked once it is known.
    std::vector<std::string> encodeOnly;
    std::vector<std::string> decodeOnly;
    b64::ConversionRules &rules = command.rules;
    rules.everySize = true;
    rules.strict = true;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            // The first name is the command, unless -d named it.
            if (!direction && names.empty() && !optionsEnded) {
                if (arg == "encode") {
                    direction = Direction::Encode;
                    continue;
                }
                if (arg == "decode") {
                    direction = Direction::Decode;
                    continue;
                }
                return bad("unknown command '" + arg + "'");
            }
            names.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            command.kind = CliCommand::Kind::Help;
            return command;
        } else if (arg == "--version") {
            command.kind = CliCommand::Kind::Version;
            return command;
        } else if (arg == "-d") {
            if (direction && *direction == Direction::Encode) {
                return bad("-d and encode contradict each other");
            }
            direction = Direction::Decode;
        } else if (arg == "-w" || arg == "--wrap" || arg.rfind("-w", 0) == 0 ||
                   arg.rfind("--wrap=", 0) == 0) {
            std::string value;
            if (arg == "-w" || arg == "--wrap") {
                if (++i == args.size()) {
                    return bad(arg + " needs a line length");
                }
                value = args[i];
            } else {
                value = arg.substr(arg[1] == 'w' ? 2 : 7);
            }
            const std::optional<std::size_t> length = lineLength(value);
            if (!length) {
                return bad("invalid line length '" + value + "'");
            }
            rules.layout.lineLength = *length;
            encodeOnly.push_back("-w");
        } else if (arg == "--lf") {
            rules.layout.crlf = false;
            encodeOnly.push_back(arg);
        } else if (arg == "--no-pad") {
            rules.layout.padding = false;
            encodeOnly.push_back(arg);
        } else if (arg == "--url") {
            rules.layout.urlAlphabet = true;
            rules.urlAlphabet = true;
        } else if (arg == "--ignore-space") {
            rules.skipBlanks = true;
            decodeOnly.push_back(arg);
        } else if (arg == "--lenient") {
            rules.strict = false;
            decodeOnly.push_back(arg);
        } else {
            return bad("unknown option '" + arg + "'");
        }
    }
    if (!direction) {
        return bad("no command: encode or decode");
    }
    const std::vector<std::string> &misplaced =
        *direction == Direction::Encode ? decodeOnly : encodeOnly;
    if (!misplaced.empty()) {
        return bad(misplaced.front() + (*direction == Direction::Encode ? " is for decode only"
                                                                        : " is for encode only"));
    }
    if (names.size() > 2) {
        return bad("one input and one output at most");
    }
    for (const std::string &name : names) {
        if (name.empty()) {
            return bad("an empty file name");
        }
    }
    command.kind = CliCommand::Kind::Convert;
    command.direction = *direction;
    if (!names.empty()) {
        command.input = names[0];
    }
    if (names.size() > 1) {
        command.output = names[1];
    }
    return command;
}

}  // namespace kavrel::cli
