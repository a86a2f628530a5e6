/*
 * Maps the start argument to an action after lower-casing it, so "-FRem" removes the exception,
 * while "-fadd x" shows the main window.
 */
#include "StartAction.h"

namespace kavrel {

StartAction startActionFor(const QString &argumentText) {
    const QString text = argumentText.toLower();
    if (text == QLatin1String("-fadd")) {
        return StartAction::AddFirewallException;
    }
    if (text == QLatin1String("-frem")) {
        return StartAction::RemoveFirewallException;
    }
    return StartAction::ShowMainWindow;
}

}  // namespace kavrel
