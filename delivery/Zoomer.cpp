/*
 * Sets the camera's size from the scrollbar each frame by linear interpolation: from 3 to 6, value
 * 0.5 gives 4.5.
 */
#include "delivery/Zoomer.h"

#include "platform/render/Camera.h"
#include "platform/ui/Scrollbar.h"

namespace toad {

TOAD_COMPONENT(Zoomer) {
    t.field("min", &Zoomer::min);
    t.field("max", &Zoomer::max);
    t.field("sb", &Zoomer::sb);
    t.field("cam", &Zoomer::cam);
}

void Zoomer::onFrame() {
    if (sb && cam) {
        cam->size = min + sb->value * (max - min);
    }
}

} // namespace toad
