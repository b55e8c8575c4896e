/*
 * Lets the scene data fill the two object references by name.
 */
#include "delivery/Phantom.h"

namespace toad {

TOAD_COMPONENT(Phantom) {
    t.field("space", &Phantom::space);
    t.field("target", &Phantom::target);
}

} // namespace toad
