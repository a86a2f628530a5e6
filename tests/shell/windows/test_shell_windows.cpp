// The Windows shell (Wine's under the cross build): the show commands handed over, what
// ShellExecuteW answers and what the opened program is told, and the URL cache forgetting
// an address. Plain checks: GoogleTest is not part of the cross build.
#include <windows.h>

#include <wininet.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "PlainChecks.h"
#include "WindowsShell.h"

namespace {

namespace fs = std::filesystem;
using namespace kavrel::platform::win;

// Set for a program the shell opens: the file it writes its show command into.
constexpr const wchar_t *kOpenedReport = L"KAVREL_TEST_OPENED_REPORT";

using kavrel::test::check;

using kavrel::test::environment;

std::wstring selfPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

void checkShowCommands() {
    struct Row {
        int given;
        int handed;
    };
    const Row rows[] = {{INT_MIN, 1}, {-1, 1}, {0, 0}, {1, 1}, {2, 2},
                        {3, 3},       {5, 5},  {6, 6}, {7, 1}, {INT_MAX, 1}};
    for (const Row &row : rows) {
        if (showCommandFor(row.given) != row.handed) {
            std::printf("FAILED: show command %d became %d, not %d\n", row.given,
                        showCommandFor(row.given), row.handed);
            ++kavrel::test::failedChecks();
        }
    }
}

// Opens this very program through the shell and reads the show command it was started
// with; -1 when it never reported.
int openedWith(const fs::path &report, int showCommand, int &code) {
    fs::remove(report);
    SetEnvironmentVariableW(kOpenedReport, report.c_str());
    code = shellExecuteOpen(selfPath(), showCommand);
    SetEnvironmentVariableW(kOpenedReport, nullptr);
    // The shell does not wait for what it opens.
    for (int waited = 0; waited < 600 && !fs::exists(report); ++waited) {
        Sleep(100);
    }
    int shown = -1;
    std::ifstream(report) >> shown;
    return shown;
}

void checkOpening(const fs::path &folder) {
    int code = shellExecuteOpen((folder / "missing.kavrel").wstring(), 1);
    check(code >= 0 && code <= 32, "a missing target is a failure code, 32 or less");

    struct Row {
        int given;
        int shown;
        const char *what;
    };
    const Row rows[] = {
        {1, SW_SHOWNORMAL, "a normal window"},
        {3, SW_SHOWMAXIMIZED, "a maximised window"},
        {0, SW_HIDE, "a hidden window"},
        {9, SW_SHOWNORMAL, "out of range, a normal window"},
    };
    for (const Row &row : rows) {
        const int shown = openedWith(folder / "opened", row.given, code);
        check(code > 32, row.what);
        check(shown == row.shown, row.what);
    }
}

void checkUrlCache() {
    const std::wstring url =
        L"https://www.kavrelworks.example/cached-page-" + std::to_wstring(GetCurrentProcessId());
    const auto cached = [&url] {
        DWORD size = 0;
        GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    };
    wchar_t local[MAX_PATH] = {};
    check(CreateUrlCacheEntryW(url.c_str(), 0, L"htm", local, 0) != FALSE, "a cache file is made");
    std::ofstream(fs::path(local)) << "<p>cached</p>";
    const FILETIME never{};
    check(CommitUrlCacheEntryW(url.c_str(), local, never, never, NORMAL_CACHE_ENTRY, nullptr, 0,
                               nullptr, nullptr) != FALSE,
          "the address is cached");
    check(cached(), "the cache knows the address");
    check(forgetCachedUrl(url), "forgetting a cached address succeeds");
    check(!cached(), "and the cache no longer knows it");
    check(!forgetCachedUrl(url), "an address not cached cannot be forgotten");
    check(!forgetCachedUrl(L"https://www.kavrelworks.example/never-cached"),
          "nor one never cached");
}

}  // namespace

int main() {
    const std::wstring report = environment(kOpenedReport);
    if (!report.empty()) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        GetStartupInfoW(&startup);
        const int shown = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -2;
        // Written aside and then renamed, so the opener never reads half a report.
        const fs::path part = fs::path(report + L".part");
        std::ofstream(part) << shown;
        fs::rename(part, fs::path(report));
        return 0;
    }

    const fs::path folder =
        fs::temp_directory_path() / ("kavrel-shell-test-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);

    checkShowCommands();
    checkOpening(folder);
    checkUrlCache();

    fs::remove_all(folder);
    return kavrel::test::checksResult();
}
