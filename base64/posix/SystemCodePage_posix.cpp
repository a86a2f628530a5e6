#include "SystemCodePage.h"

namespace kavrel::b64 {

// Qt reads local 8-bit text as UTF-8 on these systems. Its "System" converter gets there
// through a temporary string and a copy; the UTF-8 one writes in place.
QStringConverter::Encoding systemCodePage() {
    return QStringConverter::Utf8;
}

}  // namespace kavrel::b64
