#pragma once

#include "platform/core/Component.h"

namespace toad {

// An area of its own gravity on a trigger collider: while the toad is inside, its rigid body's
// gravity scale is `gravity_scale`; on leaving it goes back to the toad's normal scale.
class MoonGravity : public Component {
  public:
    static constexpr float kOutsideGravityScale = 6;

    float gravity_scale = 1;
    bool active = false;

    void ToActive();
    void EndEffect();

    void onCreate() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerLeave(Collider& other) override;

  private:
    void setToadGravityScale(float scale) const;

    ObjectRef ZH; // the toad, looked up at creation
};

} // namespace toad
