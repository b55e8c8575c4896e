#pragma once

#include "platform/core/Component.h"

namespace toad {

class Collider;
class ZhabaController;

// A collider that reports a hit. On the toad's head (`isHead`) it reports touching the ground
// head first; on a hazard (a cactus) it hits whatever toad enters its trigger area.
class Death : public Component {
  public:
    Ref<ZhabaController> zhabka;
    bool isHead = false;
    LayerMask ground;

    void onCreate() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

  private:
    Collider* m_collider = nullptr;
};

} // namespace toad
