#include "interface/VolumeByVar.h"

namespace toad {

TOAD_COMPONENT(VolumeByVar) {}

} // namespace toad
