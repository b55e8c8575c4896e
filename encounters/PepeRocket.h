#pragma once

#include "platform/core/Component.h"

namespace toad {

// Pepe's rocket launcher: it turns by the shortest way toward a random angle and, once there,
// picks the next one, so each rocket comes in at a tilt the toad has to match.
class PepeRocket : public Component {
  public:
    float target_rot = 0; // degrees, in [-180, 180)
    float rot_speed = 90; // degrees per second

    void SetNewRot();

    void onFrame() override;
};

} // namespace toad
