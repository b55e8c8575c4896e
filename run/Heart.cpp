/*
 * Registers Heart, which exposes no fields, and rolls its appearance with heartSpawnChance.
 */
#include "run/Heart.h"

#include "run/RandomActivator.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(Heart) {}

void Heart::onCreate() {
    ZH = rollWithToadChance(*this, &ZhabaController::heartSpawnChance);
}

} // namespace toad
