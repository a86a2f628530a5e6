// Kavrel's start-up, and a map of the program.
//
// kavrelapp starts here (KavrelMain): one copy at a time (SingleInstance), the firewall
// switches -fadd and -frem (StartAction, modFIREWALL), or the main window frmMAIN. Every
// window is a definition table built by the forms layer (app/forms) with handlers of its
// own; every button is an XPCmdButton (controls/). The conversions are clsBASE64
// (base64/), the machine description clsSYSINF (sysinfo/). Windows share SetIcon,
// ShellOpen, AppVersion and ClearCachedUrl (ShellHelpers.h).
#pragma once

#include <QString>

namespace kavrel {

// The folder of the running program with exactly one trailing separator.
QString AppPath();

// The folder text given, with one trailing separator of this platform added when it has
// none (a root folder is returned unchanged).
QString withTrailingSeparator(const QString &folder);

// AppPath() + the executable's name + this platform's executable suffix.
QString ExecutablePath();

// The whole start-up; returns the process's exit status.
int KavrelMain(int argc, char *argv[]);

}  // namespace kavrel
