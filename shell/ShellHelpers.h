// Small routines every window shares: the program icon, opening addresses through the
// shell, the beep, the version text and the URL cache.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kavrel {

// Puts the icon group (e.g. "AAA") on the window; with the application flag also on its
// topmost owner and on the application.
void SetIcon(QWidget *window, const QString &iconName, bool isApplication);

// The show commands the windows hand to ShellOpen: a normal window, a maximised one.
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

// Opens an address, mailto: link or file with its default program. Show commands outside
// 0..6 become 1. Returns the shell's result, above 32 for success.
int ShellOpen(const QString &target, int showCommand);

// The version as "major.minor.revision", e.g. "1.3.0".
QString AppVersion();

// Forgets one address in the system's URL cache (nothing to forget on Linux).
void ClearCachedUrl(const QString &address);

// Sounds the default system beep.
void Beep();

// What Beep sounds; tests install a recorder. An empty function restores the system's.
using Beeper = std::function<void()>;
Beeper setBeeper(Beeper beeper);

// The function ShellOpen hands its clamped arguments to; tests install a recorder.
using ShellOpener = std::function<int(const QString &target, int showCommand)>;
// Installs an opener and returns the one it replaces; an empty function restores the
// platform's own.
ShellOpener setShellOpener(ShellOpener opener);

}  // namespace kavrel
