/*
 * Names the two ends of a route for the scene data.
 */
#include "delivery/PathTile.h"

#include "platform/core/Reflection.h"

namespace toad {

TOAD_RECORD(PathTile) {
    t.field("from", &PathTile::from);
    t.field("target", &PathTile::target);
}

} // namespace toad
