// The kept result of the last successful Url or Text conversion: one text for the whole
// program, filled by the Encode and Decode windows and shown by the result viewer.
#pragma once

#include <QString>

namespace kavrel {

extern QString stResult;

}  // namespace kavrel
