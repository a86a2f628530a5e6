// The platform's shell: opening an address or file with its default program, and the
// URL cache. One implementation per platform, picked by CMake.
#pragma once

#include <QString>

namespace kavrel::platform {

// Opens the target; returns the shell's code, above 32 for success.
int shellOpen(const QString &target, int showCommand);

// Removes one address from the system's URL cache, where the system keeps one.
void clearCachedUrl(const QString &address);

}  // namespace kavrel::platform
