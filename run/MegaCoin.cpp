/*
 * Registers MegaCoin, which exposes no fields, and rolls its appearance with megaCoinSpawnChance.
 */
#include "run/MegaCoin.h"

#include "run/RandomActivator.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(MegaCoin) {}

void MegaCoin::onCreate() {
    ZH = rollWithToadChance(*this, &ZhabaController::megaCoinSpawnChance);
}

} // namespace toad
