#pragma once

#include "platform/core/Component.h"

namespace toad {

// A stretch of water on a trigger collider: while the toad is in it, its riding speed is held at
// its maximum (`fast`) or its minimum.
class Water : public Component {
  public:
    bool fast = false;

    void onStart() override;
    void onTriggerStay(Collider& other) override;

  private:
    ObjectRef PL; // the toad, looked up at start
};

} // namespace toad
