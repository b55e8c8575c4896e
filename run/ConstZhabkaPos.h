#pragma once

#include "platform/core/Component.h"

namespace toad {

// The position hold of a boss fight: each call of UpdateZhPos fixes the camera height, keeps the
// toad at most 2 x `offset` above `ded` and drives it forward at `speed`.
class ConstZhabkaPos : public Component {
  public:
    ObjectRef ZHB;
    ObjectRef ZH;
    ObjectRef cam_target;
    ObjectRef ded;
    float offset = 0;
    float speed = 0;

    void UpdateZhPos();

    void onCreate() override;
};

} // namespace toad
