#pragma once

#include "platform/core/Component.h"

namespace toad {

// Pepe the frog's side of his fight: the rocket launcher, active only while the fight lasts, and
// the camera target, handed back to the toad's body every frame until the fight's position hold
// has run once.
class Pepe : public Component {
  public:
    ObjectRef cam_target;
    ObjectRef rotate_rocket;
    bool is_in_wind = false; // set by the position hold; nothing clears it

    void StartFight();
    void EndFight();
    void LeaveFight();

    void onLateFrame() override;
};

} // namespace toad
