// Whether a running kavrelapp holds the single-instance lock that a second copy would
// find: the locked file in the runtime folder on Linux, the user's mutex on Windows.
#pragma once

#include <QString>

namespace kavrel::test {

bool instanceHeld(const QString &runtimeFolder);

}  // namespace kavrel::test
