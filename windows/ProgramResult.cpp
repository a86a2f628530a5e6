#include "ProgramResult.h"

namespace kavrel {

QString stResult;

}  // namespace kavrel
