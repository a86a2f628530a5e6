// Path helpers shared by the engine and the windows.
#pragma once

#include <QString>

namespace modPATH {

// True when the length of the file at the path can be read: an existing file, not a
// folder, not an empty or malformed path.
bool FileExists(const QString &stPath);

// The part of the path after its last separator of this platform (backslash or slash on
// Windows, slash elsewhere), without leading and trailing spaces; "" when the path is
// empty or holds no separator.
QString GetFileName(const QString &stPath);

}  // namespace modPATH
