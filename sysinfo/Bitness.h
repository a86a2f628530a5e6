// Whether the operating system is 64-bit, asked of the running system. One file per
// platform answers (linux/Bitness_linux.cpp, windows/Bitness_windows.cpp).
#pragma once

namespace kavrel::sysinfo {

// True when the operating system is 64-bit; false when it is 32-bit or when asking fails.
bool is64BitSystem();

}  // namespace kavrel::sysinfo
