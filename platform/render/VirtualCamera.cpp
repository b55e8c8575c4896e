/*
 * Centres the view on the followed object plus the offset or, when the reference yields no object,
 * on its own position without the offset, and stamps the frame on enabling.
 */
#include "platform/render/VirtualCamera.h"

namespace toad {

TOAD_COMPONENT(VirtualCamera) {
    t.field("priority", &VirtualCamera::priority);
    t.field("follow", &VirtualCamera::follow);
    t.field("followOffset", &VirtualCamera::followOffset);
    t.field("size", &VirtualCamera::size);
}

Vec3 VirtualCamera::viewCentre() const {
    if (const Object* target = follow.get()) {
        return target->position() + followOffset;
    }
    return object().position();
}

void VirtualCamera::onEnable() {
    m_activatedFrame = time().frame;
}

} // namespace toad
