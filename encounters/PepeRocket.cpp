/*
 * Turns the launcher by a limited step each frame and draws the next angle in the frame it
 * arrives.
 */
#include "encounters/PepeRocket.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <cmath>

namespace toad {

TOAD_COMPONENT(PepeRocket) {
    t.field("target_rot", &PepeRocket::target_rot);
    t.field("rot_speed", &PepeRocket::rot_speed);

    t.op("SetNewRot", &PepeRocket::SetNewRot);
}

void PepeRocket::SetNewRot() {
    target_rot = static_cast<float>(random().range(-180, 180));
}

void PepeRocket::onFrame() {
    const float angle = object().localRotation().angle();
    float towardTarget = angle - target_rot;
    // At angle 350 with target 10 the difference 340 becomes -20, so it turns 20 degrees forward.
    if (towardTarget > 180) {
        towardTarget -= 360;
    }
    const float step = rot_speed * time().deltaTime;
    if (std::abs(towardTarget) > step) {
        const float direction = towardTarget < 0 ? -1.0f : 1.0f;
        object().setLocalRotation(Quat::fromAngle(angle - direction * step));
        return;
    }
    // Set exactly, because a full step would overshoot.
    object().setLocalRotation(Quat::fromAngle(target_rot));
    SetNewRot();
}

} // namespace toad
