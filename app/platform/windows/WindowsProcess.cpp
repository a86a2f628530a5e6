#include "WindowsProcess.h"

#include <windows.h>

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
    return std::wstring(file.substr(0, dot)) + L".exe";
}

std::wstring runningExecutablePath() {
    std::wstring path(32768, L'\0');  // the longest path Windows knows
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    return path;
}

std::wstring userTemporaryFolder() {
    const DWORD needed = GetTempPathW(0, nullptr);
    if (needed == 0) {
        return {};
    }
    std::wstring folder(needed, L'\0');
    const DWORD length = GetTempPathW(needed, folder.data());
    if (length == 0 || length >= needed) {
        return {};
    }
    folder.resize(length);
    const bool driveRoot = folder.size() == 3 && folder[1] == L':';
    if (!driveRoot && folder.size() > 1 && isSeparator(folder.back())) {
        folder.pop_back();
    }
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return {};
    }
    return folder;
}

}  // namespace kavrel::platform::win
