#pragma once

#include "platform/core/Component.h"

namespace toad {

class Pepe;

// The position hold of a boss fight: each call of UpdateZhPos fixes the camera height, keeps the
// toad at most 2 x `offset` above `ded` and drives it forward at `speed`. It tells the boss (`pep`;
// when the scene sets none, the Pepe the toad's character manager has met) that the hold runs.
class ConstZhabkaPos : public Component {
  public:
    ObjectRef ZHB;
    ObjectRef ZH;
    ObjectRef cam_target;
    ObjectRef ded;
    Ref<Pepe> pep;
    float offset = 0;
    float speed = 0;

    void UpdateZhPos();

    void onCreate() override;

  private:
    Pepe* fightingPepe();
};

} // namespace toad
