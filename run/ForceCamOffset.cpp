/*
 * Steers the camera while a collider stays in the area. onCreate finds the body, the toad's
 * controller and the camera target by tag; ded comes from the registered fields. The target is
 * moved here directly, but the zoom is handed to the controller through const_cam_size.
 */
#include "run/ForceCamOffset.h"

#include "platform/core/Scene.h"
#include "platform/render/VirtualCamera.h"
#include "run/ZhCamTarget.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(ForceCamOffset) {
    t.field("ZHB", &ForceCamOffset::ZHB);
    t.field("ZH", &ForceCamOffset::ZH);
    t.field("cam_target", &ForceCamOffset::cam_target);
    t.field("ded", &ForceCamOffset::ded);
    t.field("offset", &ForceCamOffset::offset);
    t.field("cam_size", &ForceCamOffset::cam_size);
}

namespace {
// The zoom moves this fraction of the way to `cam_size` per second of physics time.
constexpr float kZoomRate = 10;
} // namespace

void ForceCamOffset::onCreate() {
    ZHB.reset(scene().findWithTag("ZhabkaBody"));
    if (Object* toad = scene().findWithTag("Player")) {
        ZH.reset(toad->getComponent<ZhabaController>());
    }
    cam_target.reset(scene().findWithTag("CameraTarget"));
}

void ForceCamOffset::onTriggerStay(Collider&) {
    if (!cam_target || !ZHB || !ded) {
        return;
    }
    if (auto* holder = cam_target->getComponent<ZhCamTarget>()) {
        holder->da = true;
        holder->timer = 0;
    }
    const Vec3 bodyPos = ZHB->position();
    cam_target->setPosition({bodyPos.x, ded->position().y + offset, bodyPos.z});
    if (ZH && ZH->gameCam) {
        // Starting from the camera's present size makes the zoom slow down as it nears cam_size:
        // with a step of 0.02 s the fraction is 0.2, so size 5 heading for 10 becomes 6.
        ZH->const_cam_size = lerp(ZH->gameCam->size, cam_size, time().deltaTime * kZoomRate);
    }
}

} // namespace toad
