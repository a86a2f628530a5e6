// modFIREWALL adds the program to, or removes it from, the applications that the firewall
// lets through in its current profile. Start-up calls these for "-fadd" and "-frem", whose
// exit status is their answer. They print nothing: a step that fails is skipped, and the
// steps that need its object fail in turn; the answer is true only when the firewall took
// the change. Paths and names are UTF-16, as the automation objects take them.
#pragma once

#include <string>

#include "FirewallObjects.h"

namespace modFIREWALL {

// Adds an enabled entry named stName for the executable stPath: any IP version, any remote
// address, all networks. True when the firewall added it.
bool AddFirewallException(const std::u16string &stName, const std::u16string &stPath) noexcept;

// Removes the entry for the executable stPath; nothing happens when there is none. True
// when the firewall took the removal (of an entry or of none).
bool RemoveFirewallException(const std::u16string &stPath) noexcept;

// The same routines over the given objects instead of this platform's.
bool AddFirewallException(kavrel::firewall::FwObjectFactory &objects, const std::u16string &stName,
                          const std::u16string &stPath) noexcept;
bool RemoveFirewallException(kavrel::firewall::FwObjectFactory &objects,
                             const std::u16string &stPath) noexcept;

}  // namespace modFIREWALL
