/*
 * Switches the launcher with the fight and, as long as is_in_wind is false, clears da on the
 * camera target's ZhCamTarget in every late frame.
 */
#include "encounters/Pepe.h"

#include "run/ZhCamTarget.h"

namespace toad {

TOAD_COMPONENT(Pepe) {
    t.field("cam_target", &Pepe::cam_target);
    t.field("rotate_rocket", &Pepe::rotate_rocket);
    t.field("is_in_wind", &Pepe::is_in_wind);

    t.op("StartFight", &Pepe::StartFight);
    t.op("EndFight", &Pepe::EndFight);
    t.op("LeaveFight", &Pepe::LeaveFight);
}

void Pepe::StartFight() {
    if (rotate_rocket) {
        rotate_rocket->setActive(true);
    }
}

void Pepe::EndFight() {
    if (rotate_rocket) {
        rotate_rocket->setActive(false);
    }
}

void Pepe::LeaveFight() {
    // An unset target, or one without a ZhCamTarget, is passed over.
    if (auto* holder = cam_target ? cam_target->getComponent<ZhCamTarget>() : nullptr) {
        holder->da = false;
    }
}

void Pepe::onLateFrame() {
    if (!is_in_wind) {
        LeaveFight();
    }
}

} // namespace toad
