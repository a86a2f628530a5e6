// Windows: assistive technology asks the program's windows itself (UI Automation); there
// is no bus to connect to ahead.
#include "AccessibilityPreparation.h"

namespace kavrel {

AccessibilityPreparation::AccessibilityPreparation() = default;
AccessibilityPreparation::~AccessibilityPreparation() = default;

}  // namespace kavrel
