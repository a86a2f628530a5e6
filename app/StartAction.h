// What a start of the program does, decided from its argument text alone.
#pragma once

#include <QString>

namespace kavrel {

enum class StartAction { AddFirewallException, RemoveFirewallException, ShowMainWindow };

// The whole text, lower-cased, must be exactly "-fadd" or "-frem"; anything else, a
// second word included, starts the program normally.
StartAction startActionFor(const QString &argumentText);

}  // namespace kavrel
