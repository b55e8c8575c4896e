#pragma once

#include "platform/core/Component.h"

namespace toad {

class ZhabaController;

// A heart (an extra life) appears by the toad's `heartSpawnChance` (raised in the upgrade shop):
// at creation it sets the chance of the RandomActivator on its object and rolls again. Picking
// it up is scene data: a Trigger whose onEnter gives the toad a life and removes the heart.
class Heart : public Component {
  public:
    void onCreate() override;

  private:
    Ref<ZhabaController> ZH;
};

} // namespace toad
