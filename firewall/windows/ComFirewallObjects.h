// What the COM objects behind this platform's firewall layer look like from outside, for
// code that needs the object itself, such as the tests that read an application back.
#pragma once

#include <oaidl.h>

#include "FirewallObjects.h"

namespace kavrel::firewall {

// The automation object behind an application made by MakePlatformFirewallObjects, not
// add-referenced; nullptr for an application from another factory.
IDispatch *AutomationObjectOf(FwAuthorizedApplication &application) noexcept;

}  // namespace kavrel::firewall
