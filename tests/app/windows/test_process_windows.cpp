// Start-up on Windows (Wine under the cross build): the text after the program's name,
// both from given command lines and as a started child really receives it; the
// executable's name and path; the single-instance mutex. Plain checks: GoogleTest is
// not part of the cross build.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PlainChecks.h"
#include "WindowsProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace kavrel::platform::win;

// Set for a child: the file it writes what it was started with into, then it ends.
constexpr const wchar_t *kChildReport = L"KAVREL_TEST_CHILD_REPORT";

using kavrel::test::check;

using kavrel::test::environment;

// The child's report: the text after its name, a line break, its executable's path.
void writeReport(const fs::path &file, const std::wstring &text) {
    // Writes the raw bytes of the wide characters, with no byte-order mark or conversion;
    // readReport reads them back the same way, which works because parent and child are the same
    // executable.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char *>(text.data()),
               static_cast<std::streamsize>(text.size() * sizeof(wchar_t)));
}

std::wstring readReport(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();
    // wchar_t is two bytes on Windows; the division drops a trailing odd byte, and a missing file
    // reads as empty text.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    bytes.copy(reinterpret_cast<char *>(text.data()), text.size() * sizeof(wchar_t));
    return text;
}

// ran is set only when the child exited with 0 and its report held a line break.
struct ChildReport {
    bool ran = false;
    std::wstring arguments;
    std::wstring path;
};

// Starts program with exactly this command line and reads back what the child saw.
ChildReport runChild(const fs::path &program, std::wstring commandLine, const fs::path &report) {
    // Removing the old report first keeps a report from an earlier row from being read as this
    // child's.
    fs::remove(report);
    // The child inherits this variable because no environment block is passed; clearing it right
    // after leaves it set for this one start only.
    SetEnvironmentVariableW(kChildReport, report.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // The program path is given apart from the command line, so the line's first word can name
    // anything; the line is taken by value because CreateProcessW may write into it.
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                        FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(kChildReport, nullptr);
    ChildReport result;
    if (started == FALSE) {
        return result;
    }
    WaitForSingleObject(process.hProcess, 60000);
    // Starts at 1, so a failed GetExitCodeProcess counts as a failed child; a child still running
    // after 60 s reports STILL_ACTIVE, which is not 0 either.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::wstring text = readReport(report);
    const std::size_t lineBreak = text.find(L'\n');
    if (exitCode != 0 || lineBreak == std::wstring::npos) {
        return result;
    }
    result.ran = true;
    // Everything before the first line break is the argument text, and the rest is the executable
    // path.
    result.arguments = text.substr(0, lineBreak);
    result.path = text.substr(lineBreak + 1);
    return result;
}

// Windows paths compare without regard to case; an empty path never matches, so an empty report
// cannot pass.
bool sameFile(const std::wstring &a, const std::wstring &b) {
    return !a.empty() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

void checkCommandLines(const fs::path &self, const fs::path &folder) {
    struct Row {
        const wchar_t *commandLine;
        const wchar_t *after;
        const char *what;
    };
    // Worked example: in "kavrelapp.exe", space, tab, space, tab, "-fadd", the blanks after the
    // name are skipped to give "-fadd", while "-fadd  x", tab, "y " keeps its inner and trailing
    // blanks.
    const Row rows[] = {
        {L"kavrelapp.exe", L"", "no arguments"},
        {L"kavrelapp.exe -fadd", L"-fadd", "one switch"},
        {L"kavrelapp.exe   -frem", L"-frem", "several blanks"},
        {L"kavrelapp.exe\t-fadd", L"-fadd", "a tab ends the name"},
        {L"kavrelapp.exe \t \t-fadd", L"-fadd", "spaces and tabs mixed"},
        {L"kavrelapp.exe -fadd  x\ty ", L"-fadd  x\ty ", "the arguments' own blanks stay"},
        {L"kavrelapp.exe \"a b\" c", L"\"a b\" c", "quoted arguments stay quoted"},
        {L"\"C:\\Program Files\\Kavrel\\kavrelapp.exe\" -fadd", L"-fadd", "quoted path"},
        {L"\"C:\\Program Files\\Kavrel\\kavrelapp.exe\"", L"", "quoted path, no arguments"},
        {L"\"C:\\Program Files\\Kavrel\\kavrelapp.exe\"\t-frem", L"-frem", "quoted path, tab"},
        {L"\"C:\\Program Files\\Kavrel\\kavrelapp.exe\"-fadd", L"-fadd",
         "the closing quote ends the name"},
        {L"\"C:\\Program Files\\Kavrel\\kavrelapp.exe", L"", "a quote never closed"},
        {L"\"\" -fadd", L"-fadd", "an empty quoted name"},
        {L"C:\\Kavrel\\kavrel\u00e4pp.exe \u03a9 -fadd", L"\u03a9 -fadd", "text beyond ASCII"},
        {L"", L"", "an empty command line"},
    };
    const fs::path report = folder / "report";
    for (const Row &row : rows) {
        // Each line is checked twice: once by parsing it directly, once by a child reading its
        // own.
        check(textAfterProgramName(row.commandLine) == row.after, row.what);
        if (*row.commandLine == L'\0') {
            continue;  // a child always has at least its name
        }
        // The same line given to a real child, as it reads its own.
        const ChildReport child = runChild(self, row.commandLine, report);
        check(child.ran, row.what);
        check(child.arguments == row.after, row.what);
    }
}

void checkExecutablePath(const fs::path &self, const fs::path &folder) {
    struct Row {
        const wchar_t *path;
        const wchar_t *name;
        const char *what;
    };
    // The name always ends in a lower-case .exe: KAVRELAPP.EXE becomes KAVRELAPP.exe, a bare
    // kavrelapp gains .exe, and a dot in a folder name is not taken as a suffix.
    const Row rows[] = {
        {L"C:\\Program Files\\Kavrel\\kavrelapp.exe", L"kavrelapp.exe", "backslashes"},
        {L"C:/Program Files/Kavrel/kavrelapp.exe", L"kavrelapp.exe", "forward slashes"},
        {L"C:\\Kavrel\\KAVRELAPP.EXE", L"KAVRELAPP.exe", "the suffix is spelled .exe"},
        {L"C:\\Kavrel\\kavrel.app.exe", L"kavrel.app.exe", "only the last suffix goes"},
        {L"C:\\Kavrel.v2\\kavrelapp", L"kavrelapp.exe", "a folder's dot is not a suffix"},
        {L"kavrelapp.exe", L"kavrelapp.exe", "a name alone"},
    };
    for (const Row &row : rows) {
        check(executableNameOf(row.path) == row.name, row.what);
    }

    // The running test must report an absolute path to a file that exists.
    check(self.is_absolute() && fs::is_regular_file(self), "the running executable's full path");
    check(executableNameOf(self.wstring()) == L"test_process_windows.exe", "and its name");

    // A copy elsewhere, under a name with blanks and beyond ASCII, reads its own path.
    const fs::path copy = folder / L"Kavrel \u03a9" / L"kavrel c\u00f6py.exe";
    // A folder and a file name with a blank and non-ASCII letters test the path as the system
    // reports it.
    fs::create_directories(copy.parent_path());
    fs::copy_file(self, copy);
    // The command line still says kavrelapp.exe, so a correct path can only come from the
    // executable itself, not from the line.
    const ChildReport child = runChild(copy, L"kavrelapp.exe", folder / "report");
    check(child.ran, "a copy elsewhere starts");
    check(sameFile(child.path, copy.wstring()), "and reads its own path");
    check(executableNameOf(child.path) == L"kavrel c\u00f6py.exe", "and its name");
}

void checkInstanceMutex() {
    const std::wstring name = instanceMutexName();
    // The name sits in the session's Local namespace and carries the user's security identifier,
    // which begins S-1-.
    check(name.rfind(L"Local\\Kavrel.kavrelapp.S-1-", 0) == 0,
          "the mutex is the session's, named with the user's identifier");
    // A name of its own, with this process id in it, so these holders never meet a running
    // program's mutex.
    const std::wstring other = name + L".test-" + std::to_wstring(GetCurrentProcessId());
    {
        InstanceMutex first(other);
        // heldElsewhere is false for the first holder and true for every later holder while the
        // first one lives.
        check(!first.heldElsewhere(), "the first holder runs");
        {
            InstanceMutex second(other);
            check(second.heldElsewhere(), "a second holder sees the first");
        }
        InstanceMutex third(other);
        check(third.heldElsewhere(), "and so does the next, while the first holds it");
    }
    InstanceMutex again(other);
    // Once all three holders are destroyed, the name is free again.
    check(!again.heldElsewhere(), "once every holder is gone, a new one runs");
}

}  // namespace

int main() {
    // The same executable serves as the child: with the report variable set, it writes its
    // argument text and path, then exits with 0 without running any check.
    const std::wstring reportFile = environment(kChildReport);
    if (!reportFile.empty()) {
        writeReport(reportFile, ownArgumentText() + L"\n" + runningExecutablePath());
        return 0;
    }

    const fs::path self = runningExecutablePath();
    // A folder per process id, so runs at the same time do not share report files.
    const fs::path folder = fs::temp_directory_path() /
                            ("kavrel-process-test-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);

    checkCommandLines(self, folder);
    checkExecutablePath(self, folder);
    checkInstanceMutex();

    fs::remove_all(folder);
    // The exit status comes from checksResult, after the folder has been removed.
    return kavrel::test::checksResult();
}
