// The engine's file conversion on Windows (Wine under the cross build): outputs written,
// replaced whole, left alone when read-only or a folder, and no temporary file left
// behind. Plain checks: GoogleTest is not part of the cross build.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FileConversion.h"
#include "PlainChecks.h"

namespace {

namespace fs = std::filesystem;
using namespace kavrel::b64;

using kavrel::test::check;

void write(const fs::path &name, const std::string &content) {
    std::ofstream(name, std::ios::binary) << content;
}

std::string read(const fs::path &name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

FileOutcome convert(Direction direction, const fs::path &in, const fs::path &out) {
    return convertFile(direction, Endpoint::file(in), Endpoint::file(out), true).outcome;
}

bool onlyEntries(const fs::path &folder, std::size_t count) {
    std::size_t seen = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        check(entry.path().filename().wstring().rfind(L".kavrel-", 0) != 0,
              "no temporary file is left");
        ++seen;
    }
    return seen == count;
}

}  // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("kavrel-file-test-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);
    write(folder / "in", "abcdef");

    check(convert(Direction::Encode, folder / "in", folder / "new.b64") == FileOutcome::Written,
          "a new output is written");
    check(read(folder / "new.b64") == "YWJjZGVm", "with the encoding");

    write(folder / "old.b64", std::string(1000, 'z'));
    check(convert(Direction::Encode, folder / "in", folder / "old.b64") == FileOutcome::Written,
          "an existing output is replaced");
    check(read(folder / "old.b64") == "YWJjZGVm", "whole");

    // The publish gate is asked once the new content is flushed and closed, while the
    // name still leads to the old one; its stop keeps the old output and nothing else.
    write(folder / "gated.b64", "old");
    for (const bool answer : {false, true}) {
        int asked = 0;
        const FileConversion gated = convertFile(
            Direction::Encode, Endpoint::file(folder / "in"), Endpoint::file(folder / "gated.b64"),
            true, kDefaultBlockBytes, {}, {}, [&] {
                ++asked;
                check(read(folder / "gated.b64") == "old", "the gate comes before the replace");
                return answer;
            });
        check(asked == 1, "the gate is asked once");
        check(gated.outcome == (answer ? FileOutcome::Written : FileOutcome::Stopped),
              "the gate's answer decides");
        check(read(folder / "gated.b64") == (answer ? "YWJjZGVm" : "old"),
              "a stop keeps the old output, a go replaces it");
        check(onlyEntries(folder, 4), "in, new.b64, old.b64 and gated.b64, nothing else");
    }

    check(convert(Direction::Decode, folder / "new.b64", folder / "back") == FileOutcome::Written,
          "the text decodes");
    check(read(folder / "back") == "abcdef", "to the input's bytes");

    write(folder / "locked", "keep me");
    SetFileAttributesW((folder / "locked").c_str(), FILE_ATTRIBUTE_READONLY);
    check(
        convert(Direction::Encode, folder / "in", folder / "locked") == FileOutcome::CannotReplace,
        "a read-only output is refused");
    check(read(folder / "locked") == "keep me", "and stays as it was");
    SetFileAttributesW((folder / "locked").c_str(), FILE_ATTRIBUTE_NORMAL);

    fs::create_directory(folder / "sub");
    check(convert(Direction::Encode, folder / "in", folder / "sub") == FileOutcome::CannotReplace,
          "a folder is refused");
    check(convert(Direction::Encode, folder / "missing", folder / "x") == FileOutcome::CannotRead,
          "a missing input cannot be read");
    check(convert(Direction::Encode, folder / "in", folder / "nowhere" / "x") ==
              FileOutcome::CannotReplace,
          "a missing folder is refused");
    check(convert(Direction::Encode, folder / "in", L"NUL") == FileOutcome::Written,
          "the null device takes the bytes in place");

    check(onlyEntries(folder, 7),
          "in, new.b64, old.b64, gated.b64, back, locked and sub, nothing else");
    fs::remove_all(folder);
    return kavrel::test::checksResult();
}
