#pragma once

#include "platform/core/Ref.h"

#include <vector>

namespace toad {

// Shows exactly one entry of a list of scene objects: every figure of the roster, every hat of a
// figure.
class SelectUtil {
  public:
    // Every entry inactive, in list order; then entry `active` active, unless it is -1. A position
    // outside the list leaves them all hidden.
    static void selectOne(const std::vector<ObjectRef>& list, int active);
};

} // namespace toad
