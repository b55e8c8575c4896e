#pragma once

#include "platform/core/Component.h"

namespace toad {

// A stretch of water on a trigger collider: while the toad is in it, its riding speed is held at
// its maximum (`fast`) or its minimum. It splashes on the way in and on the way out.
class Water : public Component {
  public:
    bool fast = false;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerLeave(Collider& other) override;

  private:
    bool isToad(const Collider& other) const;

    ObjectRef PL; // the toad, looked up at start
};

} // namespace toad
