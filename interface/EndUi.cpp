#include "interface/EndUi.h"

namespace toad {

TOAD_COMPONENT(EndUi) {}

} // namespace toad
