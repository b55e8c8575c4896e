/*
 * Keeps the followed object on the toad's body in the late step unless da is set.
 */
#include "run/ZhCamTarget.h"

#include "platform/core/Scene.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(ZhCamTarget) {
    t.field("da", &ZhCamTarget::da);
    t.field("ZH", &ZhCamTarget::ZH);
    t.field("ZHB", &ZhCamTarget::ZHB);
    t.field("timer", &ZhCamTarget::timer);
}

void ZhCamTarget::onCreate() {
    if (Object* toad = scene().findWithTag("Player")) {
        ZH.reset(toad->getComponent<ZhabaController>());
    }
    ZHB.reset(scene().findWithTag("ZhabkaBody"));
}

void ZhCamTarget::onLateFrame() {
    if (!da) {
        if (ZHB) {
            object().setPosition(ZHB->position());
        }
        if (ZH) {
            // A value that is not above 0 hands the camera size back to the speed-based zoom.
            ZH->const_cam_size = -1;
        }
    }
    // Nothing here zeroes the timer, so a claim has to do it along with setting da.
    timer += time().deltaTime;
    if (timer > kOverrideLapse) {
        da = false;
    }
}

} // namespace toad
