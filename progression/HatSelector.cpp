#include "progression/HatSelector.h"

namespace toad {

TOAD_COMPONENT(HatSelector) {}

} // namespace toad
