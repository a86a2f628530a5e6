// Windows: assistive technology asks the program's windows itself (UI Automation); there
// is no bus to connect to ahead or to drain at the end.
#include "AccessibilityBus.h"

namespace kavrel {

AccessibilityBus::AccessibilityBus() = default;
AccessibilityBus::~AccessibilityBus() = default;

}  // namespace kavrel
