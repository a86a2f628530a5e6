// The engine's file conversion on Windows (Wine under the cross build): outputs written,
// replaced whole, left alone when read-only or a folder, seen as the files they replace
// (a new one visible), names relative and beyond the code page, and no temporary file
// left behind, even by a process killed while it writes one. Plain checks: GoogleTest is
// not part of the cross build.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FileConversion.h"
#include "FileEndpoints.h"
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

std::size_t temporaries(const fs::path &folder) {
    std::size_t seen = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        seen += entry.path().filename().wstring().rfind(L".kavrel-", 0) == 0 ? 1U : 0U;
    }
    return seen;
}

DWORD attributesOf(const fs::path &name) {
    return GetFileAttributesW(name.c_str());
}

// The child's part: opens the output, writes to its temporary, says so by making the
// file `ready`, and waits to be killed.
int holdOutput(const fs::path &output, const fs::path &ready) {
    std::string why;
    std::unique_ptr<OutputFile> file = openOutput(Endpoint::file(output), why, {});
    if (!file || !file->write("new content", 11) || !file->prepare()) {
        return 3;
    }
    write(ready, "");
    Sleep(INFINITE);
    return 0;
}

// Starts this program as the child that holds `output` open, waits until it has written,
// and kills it as Task Manager or taskkill /f would.
bool killWhileWriting(const fs::path &output, const fs::path &ready) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --hold-output \"" + output.native() +
                           L"\" \"" + ready.native() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child)) {
        return false;
    }
    bool written = false;
    for (int waited = 0; waited < 30000 && !written; waited += 10) {
        written = fs::exists(ready);
        if (!written && WaitForSingleObject(child.hProcess, 10) == WAIT_OBJECT_0) {
            break;  // it ended on its own: it could not write
        }
    }
    check(written, "the child wrote its temporary file");
    check(temporaries(output.parent_path()) == 1, "the temporary file is there while it writes");
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, 30000);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    return written;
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
    int argc = 0;
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 4 && std::wstring(argv[1]) == L"--hold-output") {
        return holdOutput(argv[2], argv[3]);
    }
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

    // Seen as the file it replaces: a new one and a replaced visible one are visible, a
    // replaced hidden one stays hidden.
    check((attributesOf(folder / "new.b64") & FILE_ATTRIBUTE_HIDDEN) == 0,
          "a new output is not hidden");
    check((attributesOf(folder / "old.b64") & FILE_ATTRIBUTE_HIDDEN) == 0,
          "a replaced visible output is not hidden");
    write(folder / "hidden.b64", "old");
    SetFileAttributesW((folder / "hidden.b64").c_str(), FILE_ATTRIBUTE_HIDDEN);
    check(convert(Direction::Encode, folder / "in", folder / "hidden.b64") == FileOutcome::Written,
          "a hidden output is replaced");
    check((attributesOf(folder / "hidden.b64") & FILE_ATTRIBUTE_HIDDEN) != 0, "and stays hidden");
    SetFileAttributesW((folder / "hidden.b64").c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove(folder / "hidden.b64");

    // A name relative to the current folder, new and then replaced; names beyond every
    // code page.
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryW(folder.c_str());
    for (const char *round : {"new", "replaced"}) {
        check(convert(Direction::Encode, L"in", L"relative.b64") == FileOutcome::Written, round);
    }
    SetCurrentDirectoryW(before);
    check(read(folder / "relative.b64") == "YWJjZGVm", "a relative name is written");
    fs::remove(folder / "relative.b64");
    const fs::path wide = folder / L"donn\u00e9es-\u65e5\u672c-\u20ac-\U0001F600.b64";
    check(convert(Direction::Encode, folder / "in", wide) == FileOutcome::Written &&
              convert(Direction::Decode, wide, folder / L"back-\u20ac") == FileOutcome::Written,
          "names beyond the code page");
    check(read(folder / L"back-\u20ac") == "abcdef", "are read and written");
    fs::remove(wide);
    fs::remove(folder / L"back-\u20ac");

    // A process killed while it writes leaves no temporary file, and the old output.
    write(folder / "killed.b64", "old");
    if (killWhileWriting(folder / "killed.b64", folder / "ready")) {
        check(temporaries(folder) == 0, "a killed process leaves no temporary file");
        check(read(folder / "killed.b64") == "old", "and the old output as it was");
    }
    fs::remove(folder / "killed.b64");
    fs::remove(folder / "ready");
    if (killWhileWriting(folder / "never.b64", folder / "ready")) {
        check(temporaries(folder) == 0, "nor for a new output");
        check(!fs::exists(folder / "never.b64"), "which does not appear");
    }
    fs::remove(folder / "ready");
    fs::remove_all(folder);
    return kavrel::test::checksResult();
}
