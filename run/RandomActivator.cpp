/*
 * Decides by chance whether an object, or one of its variants, is active. Refresh does nothing in
 * the first second after the scene loads; later it rolls the object itself when variations is
 * empty and the variants otherwise.
 */
#include "run/RandomActivator.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(RandomActivator) {
    t.field("chance", &RandomActivator::chance);
    t.field("variations", &RandomActivator::variations);
    t.op("Refresh", &RandomActivator::Refresh);
}

void RandomActivator::Refresh() {
    if (time().sinceLoad < kPlacedPeriod) {
        return;
    }
    if (variations.empty()) {
        rollObject();
    } else {
        rollVariations();
    }
}

void RandomActivator::rollObject() {
    object().setActive(random().value() < chance);
}

void RandomActivator::rollVariations() {
    // With 4 variants and a chance of 0.5, each one shows in 12.5% of rolls and none in half of
    // them.
    const int chosen = random().range(0, static_cast<int>(variations.size()));
    for (int i = 0; i < static_cast<int>(variations.size()); ++i) {
        // The chance is drawn only for the chosen variant, so none shows with 1 - chance.
        const bool shown = i == chosen && random().value() < chance;
        if (Object* variant = variations[i].get()) {
            variant->setActive(shown);
        }
    }
}

// Overwrites the activator's own chance, so the new roll replaces an earlier result. Without an
// activator nothing is rolled, but the controller is still returned.
Ref<ZhabaController> rollWithToadChance(Component& pickup, float ZhabaController::*toadChance) {
    Object* toad = pickup.scene().findWithTag("Player");
    Ref<ZhabaController> zh(toad != nullptr ? toad->getComponent<ZhabaController>() : nullptr);
    auto* activator = pickup.object().getComponent<RandomActivator>();
    if (zh && activator != nullptr) {
        activator->chance = zh.get()->*toadChance;
        activator->Refresh();
    }
    return zh;
}

} // namespace toad
