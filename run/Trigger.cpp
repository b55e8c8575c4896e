/*
 * Narrows the physics callbacks of a trigger collider to a single object and passes them on as
 * scene events, falling back to the player when no object is set.
 */
#include "run/Trigger.h"

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace toad {

TOAD_COMPONENT(Trigger) {
    t.field("target", &Trigger::target);
    t.field("onEnter", &Trigger::onEnter);
    t.field("onStay", &Trigger::onStay);
    t.field("doOnce", &Trigger::doOnce);
}

void Trigger::onCreate() {
    if (!target) {
        target.reset(scene().findWithTag("Player"));
    }
}

bool Trigger::isTarget(const Collider& other) const {
    return target && &other.object() == target.get();
}

void Trigger::onTriggerEnter(Collider& other) {
    if (!isTarget(other) || m_isOff) {
        return;
    }
    onEnter.fire();
    // Without doOnce this stays false, and each later entry fires again.
    m_isOff = doOnce;
}

void Trigger::onTriggerStay(Collider& other) {
    if (isTarget(other)) {
        onStay.fire();
    }
}

} // namespace toad
