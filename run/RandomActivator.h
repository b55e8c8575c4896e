#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

class ZhabaController;

// Shows its object, or at most one of its variants, by chance. The roll happens when the
// object is made; objects already in the scene during the first second after it loads keep
// the visibility they were placed with.
class RandomActivator : public Component {
  public:
    static constexpr double kPlacedPeriod = 1.0; // seconds after the scene load

    float chance = 0.5f; // 0 to 1
    std::vector<ObjectRef> variations;

    void Refresh();

    void onCreate() override { Refresh(); }

  private:
    void rollObject();
    void rollVariations();
};

// For pickups whose frequency the toad decides (hearts, mega coins): looks up the toad, sets the
// chance of the RandomActivator on the pickup's object to the toad's `chance` field and rolls
// again. Returns the toad's controller; empty when there is no toad.
Ref<ZhabaController> rollWithToadChance(Component& pickup, float ZhabaController::*toadChance);

} // namespace toad
