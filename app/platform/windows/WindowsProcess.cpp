/*
 * Reads what Windows tells the starting process about itself, using plain functions over wide
 * strings. These give the text after the program's name, the executable's name and full path, and
 * a mutex name that carries the user's security identifier. InstanceMutex creates that mutex once,
 * in its constructor, and keeps the handle until it is destroyed.
 */
#include "WindowsProcess.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace kavrel::platform::win {
namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

}  // namespace

std::wstring textAfterProgramName(std::wstring_view commandLine) {
    std::size_t i = 0;
    if (!commandLine.empty() && commandLine.front() == L'"') {
        const std::size_t closing = commandLine.find(L'"', 1);
        // An unclosed quote makes the whole line the name, so nothing is left. With
        // "C:\k\kavrelapp.exe"  -fadd, i stops after the closing quote, the blanks are skipped,
        // and "-fadd" remains.
        i = closing == std::wstring_view::npos ? commandLine.size() : closing + 1;
    } else {
        while (i < commandLine.size() && !isBlank(commandLine[i])) {
            ++i;
        }
    }
    while (i < commandLine.size() && isBlank(commandLine[i])) {
        ++i;
    }
    return std::wstring(commandLine.substr(i));
}

std::wstring ownArgumentText() {
    return textAfterProgramName(GetCommandLineW());
}

std::wstring executableNameOf(std::wstring_view path) {
    std::size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) {
        --start;
    }
    const std::wstring_view file = path.substr(start);
    const std::size_t dot = file.rfind(L'.');
    // Without a dot, rfind gives npos and the whole file name is kept: "kavrelapp" becomes
    // "kavrelapp.exe", and "App.EXE" becomes "App.exe".
    return std::wstring(file.substr(0, dot)) + L".exe";
}

std::wstring runningExecutablePath() {
    std::wstring path(32768, L'\0');  // the longest path Windows knows
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer size means the path was cut short, so it is treated like a
    // failure.
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    return path;
}

std::wstring instanceMutexName() {
    std::wstring name = L"Local\\Kavrel.kavrelapp";
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return name;
    }
    DWORD size = 0;
    // This call only asks for the size the user record needs; its own failure is expected.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    wchar_t *sid = nullptr;
    // If any step fails, the name stays without the identifier.
    if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &sid)) {
        name += L".";
        name += sid;
        LocalFree(sid);
    }
    CloseHandle(token);
    return name;
}

InstanceMutex::InstanceMutex(const std::wstring &name) {
    // Cleared first so that the check reads the error from CreateMutexW alone.
    SetLastError(ERROR_SUCCESS);
    handle_ = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    heldElsewhere_ = (handle_ != nullptr && error == ERROR_ALREADY_EXISTS) ||
                     (handle_ == nullptr && error == ERROR_ACCESS_DENIED);
}

InstanceMutex::~InstanceMutex() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

}  // namespace kavrel::platform::win
