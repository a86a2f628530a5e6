// modFIREWALL adds the program to, or removes it from, the applications that the firewall
// lets through in its current profile. Start-up calls these for "-fadd" and "-frem". They
// report nothing: a step that fails is skipped, and the steps that need its object fail
// in turn. Paths and names are UTF-16, as the automation objects take them.
#pragma once

#include <string>

#include "FirewallObjects.h"

namespace modFIREWALL {

// Adds an enabled entry named stName for the executable stPath: any IP version, any remote
// address, all networks.
void AddFirewallException(const std::u16string &stName, const std::u16string &stPath) noexcept;

// Removes the entry for the executable stPath; nothing happens when there is none.
void RemoveFirewallException(const std::u16string &stPath) noexcept;

// The same routines over the given objects instead of this platform's.
void AddFirewallException(kavrel::firewall::FwObjectFactory &objects, const std::u16string &stName,
                          const std::u16string &stPath) noexcept;
void RemoveFirewallException(kavrel::firewall::FwObjectFactory &objects,
                             const std::u16string &stPath) noexcept;

}  // namespace modFIREWALL
