/*
 * Switches the gravity scale of the toad's body while it overlaps the area. The trigger handlers
 * react only to the object tagged Player and pass through ToActive and EndEffect, which are also
 * registered as operations.
 */
#include "run/MoonGravity.h"

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody2D.h"

namespace toad {

TOAD_COMPONENT(MoonGravity) {
    t.field("gravity_scale", &MoonGravity::gravity_scale);
    t.field("active", &MoonGravity::active);
    t.op("ToActive", &MoonGravity::ToActive);
    t.op("EndEffect", &MoonGravity::EndEffect);
}

void MoonGravity::onCreate() {
    ZH.reset(scene().findWithTag("Player"));
}

void MoonGravity::onTriggerStay(Collider& other) {
    if (ZH && &other.object() == ZH.get()) {
        ToActive();
    }
}

void MoonGravity::onTriggerLeave(Collider& other) {
    if (ZH && &other.object() == ZH.get()) {
        EndEffect();
    }
}

void MoonGravity::ToActive() {
    active = true;
    setToadGravityScale(gravity_scale);
}

void MoonGravity::EndEffect() {
    active = false;
    // Sets a fixed 6, not the scale the body had on entry, so a change to the toad's normal scale
    // must be repeated in this constant.
    setToadGravityScale(kOutsideGravityScale);
}

void MoonGravity::setToadGravityScale(float scale) const {
    if (auto* body = ZH ? ZH->getComponent<RigidBody2D>() : nullptr) {
        body->setGravityScale(scale);
    }
}

} // namespace toad
