/*
 * Finds the scene's camera, works out the world rectangle it shows and lets virtual cameras steer
 * it. On each late frame the winning virtual camera's centre and size are copied onto this camera,
 * and viewBounds then derives the view from them.
 */
#include "platform/render/Camera.h"

#include "platform/core/Scene.h"
#include "platform/render/Letterbox.h"
#include "platform/render/VirtualCamera.h"

namespace toad {

TOAD_COMPONENT(Camera) {
    t.field("size", &Camera::size);
    t.field("background", &Camera::background);
}

Camera* Camera::current(const Scene& scene) {
    for (Component* c : scene.stepList(kStepLate)) {
        if (c->isActive()) {
            if (auto* camera = componentAs<Camera>(c)) {
                return camera;
            }
        }
    }
    return nullptr;
}

Rect Camera::viewBounds() const {
    const Vec3 centre = object().position();
    const float halfHeight = size;
    // With size 5 and a 16:9 picture the half width is about 8.89, so the view is about 17.78 by
    // 10 units.
    const float halfWidth = size * Letterbox::kAspect;
    return {centre.x - halfWidth, centre.y - halfHeight, halfWidth * 2, halfHeight * 2};
}

VirtualCamera* Camera::drivingCamera() const {
    VirtualCamera* best = nullptr;
    for (Component* c : scene().stepList(kStepLate)) {
        auto* candidate = c->isActive() ? componentAs<VirtualCamera>(c) : nullptr;
        if (candidate == nullptr) {
            continue;
        }
        // Later entries win ties: the list is in creation order.
        if (best == nullptr || candidate->priority > best->priority ||
            (candidate->priority == best->priority &&
             candidate->activatedFrame() >= best->activatedFrame())) {
            best = candidate;
        }
    }
    return best;
}

void Camera::applyVirtualCameras() {
    if (const VirtualCamera* driver = drivingCamera()) {
        object().setPosition(driver->viewCentre());
        // Overwrites size, so a value set by hand lasts only while no virtual camera is active.
        size = driver->size;
    }
}

void Camera::onLateFrame() {
    applyVirtualCameras();
}

} // namespace toad
