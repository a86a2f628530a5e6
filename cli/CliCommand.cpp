/*
 * Carries out a kavrelcli command line and returns its exit status. parseArguments decides the
 * command: help and the version go to standard output through show, bad arguments put the problem
 * and the usage text on standard error, and a conversion goes through convertFile between standard
 * streams or files. After a conversion, standard error receives one failure line, or else a note
 * on what the input was read as and any warning. Every message names "-" as the standard stream it
 * stands for.
 */
#include "CliCommand.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "CliArguments.h"
#include "FileConversion.h"
#include "KavrelVersion.h"
#include "PrintableName.h"
#include "platform/CliPlatform.h"

namespace kavrel::cli {
namespace {

using b64::printable;

// Printed on its own after a bad-argument message, and also as the last part of the help text.
constexpr const char *kUsage =
    "Usage: kavrelcli [encode] [-w N] [--lf] [--url] [--no-pad] [--] [IN [OUT]]\n"
    "  or:  kavrelcli decode|-d [--url] [--no-pad] [-i] [--ignore-space] [--lenient] [--detect] "
    "[IN [OUT]]\n"
    "  or:  kavrelcli -h | --help | --version\n";

// Not the whole help: run appends inPlaceOutputsHelp, kExitStatus, a blank line and kUsage, in
// that order.
constexpr const char *kHelp =
    "Converts a file to or from Base64 (RFC 2045 alphabet, \"=\" padding,\n"
    "lines of 72 characters ending in CR LF).\n"
    "\n"
    "  encode          write the Base64 text of IN's bytes to OUT; the command\n"
    "                  when none is named\n"
    "  decode, -d      write the bytes that IN's Base64 text stands for to OUT;\n"
    "                  --decode is the same\n"
    "\n"
    "Encode options:\n"
    "  -w, --wrap N    lines of N characters (default 72); 0 writes one line\n"
    "  --lf            end lines with LF instead of CR LF, the last one too\n"
    "  --url           the URL-safe alphabet (RFC 4648 section 5): - and _ for + and /\n"
    "  --no-pad        leave out the \"=\" that pads the last group\n"
    "\n"
    "Decode options:\n"
    "  --url           read the URL-safe alphabet; the \"=\" padding may be left out\n"
    "  --no-pad        the \"=\" padding may be left out (standard alphabet)\n"
    "  -i, --ignore-garbage\n"
    "                  pass over every character outside the alphabet\n"
    "  --ignore-space  pass over spaces and tabs, as over line breaks\n"
    "  --detect        recognise what the Decode window recognises: a data: URI or a\n"
    "                  PEM block (the Base64 inside is decoded), the URL-safe\n"
    "                  alphabet (judged on the first megabyte) and a missing padding;\n"
    "                  standard error says what was found\n"
    "  --lenient       the Kavrel windows' rules: characters outside the alphabet\n"
    "                  are read as zero bits and a misplaced \"=\" is let through,\n"
    "                  each with a warning\n"
    "\n"
    "  -h, --help      show this text\n"
    "  --version       show the version\n"
    "  --              ends the options: names after it may begin with -, and a\n"
    "                  file may be named encode or decode\n"
    "\n"
    "IN and OUT are \"-\" unless given: standard input and standard output.\n"
    "Short options combine (-di, -dw0). As in coreutils' base64, -w is taken\n"
    "and ignored when decoding, and -i when encoding.\n"
    "Decoding takes lines of any length ending in LF, CR LF or CR. It is strict\n"
    "unless --lenient: a character outside the alphabet (line breaks aside), a\n"
    "misplaced or extra \"=\" or a length that is not whole groups of four fails.\n"
    "A file OUT is replaced only when the whole conversion was written; on failure\n"
    "it stays as it was. A stream OUT gets the bytes of the whole groups before\n"
    "the first refused character.\n";

// These are run's only return values: show returns 0 or 1, Bad returns 2, and a conversion returns
// 1 or 0.
constexpr const char *kExitStatus = "Exit status: 0 written, 1 failed, 2 bad arguments.\n";

// How a message names an argument: "-" is the standard stream it stands for.
std::string shown(const std::string &name, const char *stream) {
    // Any other name goes through printable, using the platform's rule on whether a backslash
    // separates folders.
    return name == "-" ? std::string(stream) : printable(name, backslashSeparatesFolders());
}

// One line that names what failed and why, in and out as shown.
std::string failureText(const b64::FileConversion &result, b64::Direction direction,
                        const std::string &in, const std::string &out, bool writtenInPlace) {
    using b64::FileOutcome;
    // An empty reason adds nothing, so "cannot read x" has no trailing colon; a reason r gives
    // "cannot read x: r".
    const auto because = [](const std::string &reason) {
        return reason.empty() ? std::string() : ": " + reason;
    };
    switch (result.outcome) {
        case FileOutcome::Written:
            return {};
        case FileOutcome::MissingPath:
            return "empty file name";
        case FileOutcome::CannotRead:
            return "cannot read " + in + because(result.reason);
        case FileOutcome::TooShort:
            return in + " holds fewer than two bytes";
        // When decoding, the reason is taken from note.text rather than from reason; an encode
        // failure has no reason appended.
        case FileOutcome::NotDecodable:
            return direction == b64::Direction::Decode
                       ? "cannot decode " + in + because(result.note.text)
                       : "cannot encode " + in;
        // Both outcomes share one message. run passes writtenInPlace as true for standard output
        // or when the result reports outputInPlace, so the message says "write" there and
        // "replace" for a file swapped in.
        case FileOutcome::NotPermitted:
        case FileOutcome::CannotReplace:
            return (writtenInPlace ? "cannot write " : "cannot replace ") + out +
                   because(result.reason);
        case FileOutcome::OutOfMemory:
            return "out of memory";
        case FileOutcome::Stopped:
            return "stopped";
    }
    // Reached only when outcome holds a value outside the enumerators listed above.
    return "conversion failed";
}

// Help and version go to standard output; a closed or full one is a failure.
int show(const std::string &text, std::ostream &out, std::ostream &err) {
    // Cleared first so that a failure which sets no errno prints no stale strerror text.
    errno = 0;
    out << text;
    out.flush();
    // Tested after the flush, so an error that surfaces only when the buffer is written out still
    // counts as a failure.
    if (!out) {
        const int error = errno;
        err << "kavrelcli: cannot write standard output"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const CliCommand command = parseArguments(args);
    switch (command.kind) {
        case CliCommand::Kind::Help:
            return show(std::string(kHelp) + inPlaceOutputsHelp() + kExitStatus + '\n' + kUsage,
                        out, err);
        case CliCommand::Kind::Version:
            return show(std::string("kavrelcli ") + KAVREL_VERSION_TEXT + '\n', out, err);
        case CliCommand::Kind::Bad:
            // The problem can quote an argument the user typed, so it goes through printable like
            // the file names do.
            err << "kavrelcli: " << printable(command.problem, backslashSeparatesFolders()) << '\n'
                << kUsage;
            return 2;
        case CliCommand::Kind::Convert:
            break;
    }
    const auto endpoint = [](const std::string &name) {
        // Only "-" means a standard stream; every other name, even one starting with "-" given
        // after "--", becomes a file path through argumentPath.
        return name == "-" ? b64::Endpoint::standard() : b64::Endpoint::file(argumentPath(name));
    };
    // The command line has no switch for this, so an existing OUT file is always replaced.
    const bool overwrite = true;
    const b64::FileConversion result =
        b64::convertFile(command.direction, endpoint(command.input), endpoint(command.output),
                         overwrite, b64::kDefaultBlockBytes, {}, command.rules);
    // What went to standard output must be there before the status says it is.
    out.flush();
    // Shown once and used both in the failure line and in the success notes below.
    const std::string input = shown(command.input, "standard input");
    // Any outcome other than Written is reported on one line and returns 1, whatever was already
    // written to a stream OUT.
    if (result.outcome != b64::FileOutcome::Written) {
        err << "kavrelcli: "
            << failureText(result, command.direction, input,
                           shown(command.output, "standard output"),
                           command.output == "-" || result.outputInPlace)
            << '\n';
        return 1;
    }
    // A non-empty form tells the user which shape of input was recognised, as --detect promises on
    // standard error.
    if (!result.form.empty()) {
        err << "kavrelcli: " << input << ": read as " << result.form << '\n';
    }
    // A note on a successful conversion is only a warning, so the exit status stays 0.
    if (!result.note.text.empty()) {
        err << "kavrelcli: warning: " << input << ": " << result.note.text << '\n';
    }
    return 0;
}

}  // namespace kavrel::cli
