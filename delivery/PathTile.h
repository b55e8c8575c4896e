#pragma once

#include "platform/core/Ref.h"

namespace toad {

// One route to draw: the markers of the city it leaves and of the city it leads to.
struct PathTile {
    ObjectRef from;
    ObjectRef target;
};

} // namespace toad
