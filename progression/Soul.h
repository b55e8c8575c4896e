#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

// One toad's figure; it knows the hats drawn to fit it (index = hat number).
class Soul : public Component {
  public:
    std::vector<ObjectRef> hats;

    // Shows hat `id` only; -1 shows none.
    void selectHat(int id);
};

} // namespace toad
