/*
 * Keeps active true from a Player collider entering the trigger until one leaves; colliders with
 * other tags change nothing.
 */
#include "encounters/PepeTile.h"

#include "platform/physics/Collider.h"

namespace toad {

TOAD_COMPONENT(PepeTile) {
    t.field("active", &PepeTile::active);

    t.op("ToActive", &PepeTile::ToActive);
    t.op("EndEffect", &PepeTile::EndEffect);
}

void PepeTile::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Player")) {
        ToActive();
    }
}

void PepeTile::onTriggerLeave(Collider& other) {
    if (other.object().compareTag("Player")) {
        EndEffect();
    }
}

} // namespace toad
