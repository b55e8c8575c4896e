/*
 * Resets the object's rotation to identity on each frame, late frame and physics step.
 */
#include "run/ConstRotation.h"

namespace toad {

TOAD_COMPONENT(ConstRotation) {
    t.op("SetRotation", &ConstRotation::SetRotation);
}

void ConstRotation::SetRotation() {
    object().setRotation(Quat::identity());
}

} // namespace toad
