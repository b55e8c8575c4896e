/*
 * Rewrites curSpeed on each stay callback from the player, so whatever the riding step gained in
 * between is lost until the toad leaves the water.
 */
#include "run/Water.h"

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(Water) {
    t.field("fast", &Water::fast);
}

void Water::onStart() {
    PL.reset(scene().findWithTag("Player"));
}

void Water::onTriggerStay(Collider& other) {
    if (!PL || &other.object() != PL.get()) {
        return;
    }
    if (auto* zh = PL->getComponent<ZhabaController>()) {
        zh->curSpeed = fast ? zh->maxSpeed : zh->minSpeed;
    }
}

} // namespace toad
