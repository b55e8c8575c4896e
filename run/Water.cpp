/*
 * Recognises the toad by comparing the other collider's object with the one found by tag at start,
 * and ignores everything else. Entering and leaving only play a sound; the speed is set while the
 * toad stays inside.
 */
#include "run/Water.h"

#include "interface/AudioManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(Water) {
    t.field("fast", &Water::fast);
}

void Water::onStart() {
    PL.reset(scene().findWithTag("Player"));
}

bool Water::isToad(const Collider& other) const {
    return PL && &other.object() == PL.get();
}

void Water::onTriggerEnter(Collider& other) {
    if (isToad(other)) {
        AudioManager::playEffect("water_in");
    }
}

void Water::onTriggerLeave(Collider& other) {
    if (isToad(other)) {
        AudioManager::playEffect("water_out");
    }
}

void Water::onTriggerStay(Collider& other) {
    if (!isToad(other)) {
        return;
    }
    if (auto* zh = PL->getComponent<ZhabaController>()) {
        // Written again on each stay call, which overrides speed changes made in between. Leaving
        // restores nothing: the riding speed goes on from this value.
        zh->curSpeed = fast ? zh->maxSpeed : zh->minSpeed;
    }
}

} // namespace toad
