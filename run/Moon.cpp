#include "run/Moon.h"

#include "platform/core/Random.h"
#include "platform/render/Shape.h"

namespace toad {

TOAD_COMPONENT(Moon) {
    t.field("phase", &Moon::phase);
    t.field("sequence", &Moon::sequence);
}

void Moon::onCreate() {
    m_shape.reset(object().getComponent<Shape>());
}

void Moon::onStart() {
    phase = random().range(0, kPhases);
}

void Moon::onFrame() {
    // A sequence shorter than the eight phases is a fault of the scene data; show nothing new then.
    if (m_shape && phase >= 0 && phase < static_cast<int>(sequence.size())) {
        m_shape->picture = sequence[phase];
    }
}

} // namespace toad
