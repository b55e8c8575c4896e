/*
 * Registers a dialogue sequence's lines in both languages and its two follow-up indices by name.
 */
#include "encounters/SubList.h"

#include "platform/core/Reflection.h"

namespace toad {

TOAD_RECORD(SubList) {
    t.field("replicas", &SubList::replicas);
    t.field("replicasRU", &SubList::replicasRU);
    t.field("firstSequence", &SubList::firstSequence);
    t.field("secondSequence", &SubList::secondSequence);
}

} // namespace toad
