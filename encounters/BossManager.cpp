#include "encounters/BossManager.h"

namespace toad {

TOAD_COMPONENT(BossManager) {}

} // namespace toad
