#include "interface/PopupCaller.h"

namespace toad {

TOAD_COMPONENT(PopupCaller) {}

} // namespace toad
