// Windows: the system keeps its fonts ready; there is nothing to load ahead.
#include "ProgramFont.h"

namespace kavrel {

FontPreparation::FontPreparation() = default;
FontPreparation::~FontPreparation() = default;

}  // namespace kavrel
