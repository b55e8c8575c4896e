#pragma once

#include "platform/core/Component.h"

namespace toad {

// A coin on the dunes. The first wallet holder to touch it is paid `coins` (times its wallet's
// multiplier); the coin then flies off under gravity and is removed five seconds later.
class Coin : public Component {
  public:
    static constexpr float kGravityScaleFlying = 4;
    static constexpr float kSecondsBeforeRemoval = 5;

    int coins = 1;
    Vec2 collectForce{0, 500}; // in the coin's own axes
    Event onCollect;

    // The collection effect: the coin flies off and onCollect fires.
    void Collect();
    // Removes the coin; called a while after its collection.
    void VihodVOkno();

    bool isCollected() const { return m_collected; }

    void onTriggerEnter(Collider& other) override;

  private:
    bool m_collected = false;
};

} // namespace toad
