/*
 * Raises the rocket along its local vertical each frame while the gauge follows the tilt
 * difference. On arrival that difference decides about the hit, and the rocket drops back to its
 * launch height for the next flight.
 */
#include "encounters/Rocket.h"

#include "interface/AudioManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Gauge.h"
#include "run/ZhabaController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace toad {

TOAD_COMPONENT(Rocket) {
    t.field("rocket", &Rocket::rocket);
    t.field("rocket_speed", &Rocket::rocket_speed);
    t.field("da", &Rocket::da);
    t.field("live_offset", &Rocket::live_offset);
}

void Rocket::onCreate() {
    if (Object* toad = scene().findWithTag("Player")) {
        ZH.reset(toad->getComponent<ZhabaController>());
    }
    ZHB.reset(scene().findWithTag("ZhabkaBody"));
}

float Rocket::misalignment() const {
    // With either object missing the answer is 0, perfect alignment, so no hit follows.
    if (!rocket || !ZHB) {
        return 0;
    }
    const Quat a = ZHB->rotation().normalized();
    const Quat b = rocket->rotation().normalized();
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the product just above 1, where acos has no result, so it is capped below.
    const double dot =
        std::abs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
    const double degrees = 2.0 * std::acos(std::min(dot, 1.0)) * 180.0 / std::numbers::pi;
    // Measured to a ten-thousandth of a degree, so a rocket met at exactly the limit is a miss
    // whatever the rounding of the rotations on the way.
    return static_cast<float>(std::round(degrees * 1e4) / 1e4);
}

void Rocket::onFrame() {
    if (!rocket) {
        return;
    }
    if (da) {
        da->value = misalignment() / 180.0f;
    }
    // The way from -150 to -2 is 148 units, two seconds at a speed of 74.
    const float height = rocket->localPosition().y;
    if (height < kArrivalHeight) {
        rocket->setLocalPosition({0, height + rocket_speed * time().deltaTime, 0});
        return;
    }
    arrive();
}

void Rocket::arrive() {
    AudioManager::playEffect("explosion");
    if (ZH && misalignment() > live_offset) {
        ZH->Death("ded");
    }
    rocket->setLocalPosition({0, kLaunchHeight, 0});
    AudioManager::playEffect("rocket");
}

} // namespace toad
