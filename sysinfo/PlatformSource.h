// The query source the program uses on this platform: WMI on Windows, the Linux source
// rooted at "/" elsewhere. Defined beside each platform's source.
#pragma once

#include <memory>

#include "SysInfoSource.h"

namespace kavrel::sysinfo {

std::unique_ptr<SysInfoSource> makePlatformSource();

}  // namespace kavrel::sysinfo
