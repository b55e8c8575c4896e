/*
 * Binds the spawn rule's fields to the names they carry in data.
 */
#include "encounters/NPC.h"

#include "platform/core/Reflection.h"

namespace toad {

TOAD_RECORD(NPC) {
    t.field("NPCName", &NPC::NPCName);
    t.field("spawnDistance", &NPC::spawnDistance);
    t.field("spawnOnce", &NPC::spawnOnce);
    t.field("isSpawned", &NPC::isSpawned);
}

} // namespace toad
