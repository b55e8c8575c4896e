/*
 * Plays the god's appear and disappear animations on request from the scene data, and does nothing
 * while no animator is set.
 */
#include "encounters/Space.h"

#include "platform/animation/Animator.h"

namespace toad {

TOAD_COMPONENT(Space) {
    t.field("god", &Space::god);

    t.op("GodStart", &Space::GodStart);
    t.op("GodEnd", &Space::GodEnd);
}

void Space::GodStart() {
    if (god) {
        god->play("GodAppear");
    }
}

void Space::GodEnd() {
    if (god) {
        god->play("GodDisappear");
    }
}

} // namespace toad
