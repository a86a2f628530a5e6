// What Windows tells a starting process about itself, in plain C++ without Qt, so that it
// cross-builds and is tested under Wine: the text after the program's name on the raw
// command line, the executable's name and path, and the single-instance mutex.
#pragma once

#include <string>
#include <string_view>

namespace kavrel::platform::win {

// The raw command line after the program's name and the blanks (spaces, tabs) that follow
// it. The name runs up to the next quote when it starts with one, else up to the first
// blank: the way Windows itself finds the program's name.
std::wstring textAfterProgramName(std::wstring_view commandLine);

// This process's own: the text after the program's name on its raw command line.
std::wstring ownArgumentText();

// The executable's name as the program's full path needs it: the file name of path (either
// separator) without its last suffix, then ".exe", whatever case the suffix has on disk.
std::wstring executableNameOf(std::wstring_view path);

// The running executable's full path; "" when Windows cannot say.
std::wstring runningExecutablePath();

// The name of the current user's single-instance mutex, in the namespace of the session:
// it carries the user's security identifier, so that another user's program running in
// the same session cannot take it first and keep this user's copy from starting.
std::wstring instanceMutexName();

// Holds a named mutex for as long as it lives. Windows gives the mutex back when the last
// handle goes, also when the process is killed, so a copy that ended never stops the next.
class InstanceMutex {
public:
    explicit InstanceMutex(const std::wstring &name);
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex &) = delete;
    InstanceMutex &operator=(const InstanceMutex &) = delete;

    // Whether the mutex was there already (another copy holds it), or exists out of
    // this user's reach.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    void *handle_ = nullptr;
    bool heldElsewhere_ = false;
};

}  // namespace kavrel::platform::win
