#include "SystemCodePage.h"

namespace kavrel::b64 {

// The ANSI code page, whichever it is on this machine.
QStringConverter::Encoding systemCodePage() {
    return QStringConverter::System;
}

}  // namespace kavrel::b64
