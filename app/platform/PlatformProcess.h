// What the running program knows of itself, the way its platform spells it.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace kavrel::platform {

// The command line after the program's own name, as one text: the raw command line on
// Windows, the arguments joined by one blank elsewhere.
QString argumentText(int argc, char *argv[]);

// The running executable's name as the program's full path needs it: base name and
// ".exe" on Windows, the file name itself elsewhere (it has no suffix).
QString executableName();

// Calls `end` on the window thread when the user's session ends the program: SIGTERM,
// SIGHUP (logout) or SIGINT on Linux (a signal the program was started with ignored stays
// ignored), the session's end on Windows. `context` owns the connection.
void endWithSession(QObject *context, std::function<void()> end);

// Linux: a folder of the current user's own for the single-instance lock; "" when there
// is none that only this user can write to. (Windows holds a named mutex instead.)
QString lockFolder();

}  // namespace kavrel::platform
