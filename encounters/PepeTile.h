#pragma once

#include "platform/core/Component.h"

namespace toad {

// A stretch of Pepe's marsh that knows whether the toad is on it.
class PepeTile : public Component {
  public:
    bool active = false;

    void ToActive() { active = true; }
    void EndEffect() { active = false; }

    void onTriggerEnter(Collider& other) override;
    void onTriggerLeave(Collider& other) override;
};

} // namespace toad
