/*
 * Settles at its start whether a character stays on the dunes.
 */
#include "encounters/NPCInfo.h"

#include "encounters/NPCManager.h"

namespace toad {

TOAD_COMPONENT(NPCInfo) {
    t.field("NPCName", &NPCInfo::NPCName);
    t.field("zhabka", &NPCInfo::zhabka);
}

void NPCInfo::onStart() {
    NPCManager* manager = zhabka ? zhabka->getComponent<NPCManager>() : nullptr;
    // An unset toad or a missing manager counts as a refusal.
    if (manager == nullptr || !manager->LifeRequest(*this)) {
        object().remove();
        return;
    }
    manager->registerBoss(*this);
}

} // namespace toad
