/*
 * Throws the object tagged Player by rewriting its body's velocity; without a toad or a body, Push
 * only writes to the log.
 */
#include "run/JumpPl.h"

#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/RigidBody2D.h"

namespace toad {

TOAD_COMPONENT(JumpPl) {
    t.field("zh", &JumpPl::zh);
    t.field("force", &JumpPl::force);
    t.op("Push", &JumpPl::Push);
}

void JumpPl::onCreate() {
    zh.reset(scene().findWithTag("Player"));
}

void JumpPl::Push() {
    Object* toad = zh.get();
    log().info(toad != nullptr ? toad->name() : "no toad");
    auto* body = toad != nullptr ? toad->getComponent<RigidBody2D>() : nullptr;
    if (body == nullptr) {
        return;
    }
    // With force {5, 20} a toad moving at {8, -12} leaves at {13, 20}, so a fast fall does not
    // weaken the throw.
    body->setVelocity({body->velocity.x + force.x, force.y});
}

} // namespace toad
