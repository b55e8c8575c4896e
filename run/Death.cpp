#include "run/Death.h"

#include "platform/physics/BoxCollider2D.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(Death) {
    t.field("zhabka", &Death::zhabka);
    t.field("isHead", &Death::isHead);
    t.field("ground", &Death::ground);
}

void Death::onCreate() {
    m_collider = object().getComponent<BoxCollider2D>();
}

void Death::onFrame() {
    // Repeats every frame while the contact lasts; the toad takes at most one hit a second.
    if (zhabka && m_collider != nullptr && m_collider->isTouchingLayers(ground)) {
        zhabka->Death("ded");
    }
}

void Death::onTriggerEnter(Collider& other) {
    if (isHead) {
        return;
    }
    if (auto* toad = other.object().getComponent<ZhabaController>()) {
        toad->Death("cactus");
    }
}

} // namespace toad
