#include "progression/ToadSelection.h"

namespace toad {

TOAD_COMPONENT(ToadSelection) {}

} // namespace toad
