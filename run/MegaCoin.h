#pragma once

#include "platform/core/Component.h"

namespace toad {

class ZhabaController;

// A mega coin appears by the toad's `megaCoinSpawnChance` (raised in the upgrade shop): at
// creation it sets the chance of the RandomActivator on its object and rolls again.
class MegaCoin : public Component {
  public:
    void onCreate() override;

  private:
    Ref<ZhabaController> ZH;
};

} // namespace toad
