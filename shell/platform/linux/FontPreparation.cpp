// Linux: fontconfig reads its configuration files and font caches the first time anyone
// asks it anything. It is safe to call from any thread, and Qt finds it loaded.
#include <fontconfig/fontconfig.h>

#include "ProgramFont.h"

namespace kavrel {

FontPreparation::FontPreparation() : worker_([] { FcInit(); }) {}

FontPreparation::~FontPreparation() {
    worker_.join();
}

}  // namespace kavrel
